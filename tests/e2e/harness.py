"""The world an end-to-end test runs the app in, built fresh for each test process.

Inside private mount, network and PID namespaces (so nothing leaks to the machine and every
process dies with the test): loopback only, /etc/hosts sending the service and the other test
hosts to 127.0.0.1, a test CA appended to the system bundle, a private /tmp, Xvfb with openbox,
a private session bus with a fake file manager, a temporary HOME with fake default handlers for
web, mail and files, and the test service. The app is observed from outside only.
"""

import contextlib
import http.client
import json
import os
import re
import shutil
import signal
import ssl
import subprocess
import sys
import tempfile
import threading
import time
import traceback
import urllib.parse

HERE = os.path.dirname(os.path.abspath(__file__))
SERVICE_HOST = "tavelle.ai"
SERVICE = "https://" + SERVICE_HOST
TITLE = "Tavelle AI"
USER_AGENT = ("Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15_7) AppleWebKit/605.1.15 (KHTML, like Gecko) "
              "Version/18.5 Safari/605.1.15 TavelleMac/1.0.1")
# The application identifier, from the one source the build reads too.
with open(os.path.join(HERE, "..", "..", "config", "identity.json"), encoding="utf-8") as _identity:
    APP_ID = json.load(_identity)["identifier"]

EMBED_HOSTS = ["challenges.cloudflare.com", "www.youtube.com", "www.youtube-nocookie.com", "player.vimeo.com",
               "www.loom.com", "js.stripe.com", "checkout.stripe.com", "m.stripe.network"]
OUTSIDE_HOSTS = ["example.com", "www.example.org", "stripe.com", "www.youtube.com.evil.test"]
ALL_HOSTS = [SERVICE_HOST] + EMBED_HOSTS + OUTSIDE_HOSTS

SCREEN = (1920, 1200)
NS_MARK = "TAVELLE_E2E_INSIDE"


class Failure(AssertionError):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


def wait_until(probe, timeout, what, interval=0.1):
    """Polls `probe` until it returns something true; fails with `what` after `timeout` seconds."""
    deadline = time.monotonic() + timeout
    while True:
        value = probe()
        if value:
            return value
        if time.monotonic() >= deadline:
            raise Failure(f"timed out after {timeout:.0f} s waiting for {what}")
        time.sleep(interval)


def enter_namespaces():
    """Re-runs this process as PID 1 of new mount, network and PID namespaces, once."""
    if os.environ.get(NS_MARK) == "1":
        return
    if os.geteuid() != 0:
        sys.exit("end-to-end tests need root for unshare (mount, network and PID namespaces)")
    env = dict(os.environ, **{NS_MARK: "1"})
    argv = ["unshare", "--mount", "--net", "--pid", "--fork", "--mount-proc", "--kill-child",
            "--", sys.executable, os.path.abspath(sys.argv[0]), *sys.argv[1:]]
    sys.stdout.flush()
    os.execvpe("unshare", argv, env)


def run(cmd, **kw):
    kw.setdefault("check", True)
    kw.setdefault("capture_output", True)
    kw.setdefault("text", True)
    kw.setdefault("timeout", 60)
    return subprocess.run(cmd, **kw)


def read_jsonl(path):
    entries = []
    try:
        with open(path, encoding="utf-8") as f:
            for line in f:
                line = line.strip()
                if line:
                    with contextlib.suppress(ValueError):
                        entries.append(json.loads(line))
    except FileNotFoundError:
        pass
    return entries


def read_line_with_timeout(stream, timeout):
    result = []
    reader = threading.Thread(target=lambda: result.append(stream.readline()), daemon=True)
    reader.start()
    reader.join(timeout)
    return result[0] if result else None


class Image:
    """A PPM (P6) screenshot."""

    def __init__(self, data):
        parts = []
        pos = 0
        while len(parts) < 4:
            while data[pos:pos + 1].isspace():
                pos += 1
            if data[pos:pos + 1] == b"#":
                pos = data.index(b"\n", pos) + 1
                continue
            end = pos
            while not data[end:end + 1].isspace():
                end += 1
            parts.append(data[pos:end])
            pos = end
        pos += 1
        check(parts[0] == b"P6", "screenshot is not a binary PPM")
        self.width, self.height = int(parts[1]), int(parts[2])
        self.pixels = data[pos:pos + self.width * self.height * 3]

    def pixel(self, x, y):
        i = (y * self.width + x) * 3
        return tuple(self.pixels[i:i + 3])

    def find_colour(self, rgb, box=None, tolerance=6, step=2):
        """The bounding box (x0, y0, x1, y1) of pixels near `rgb` inside `box`, or None."""
        x0, y0, x1, y1 = box or (0, 0, self.width, self.height)
        x0, y0 = max(0, x0), max(0, y0)
        x1, y1 = min(self.width, x1), min(self.height, y1)
        found = None
        r, g, b = rgb
        px = self.pixels
        for y in range(y0, y1, step):
            row = y * self.width * 3
            for x in range(x0, x1, step):
                i = row + x * 3
                if abs(px[i] - r) <= tolerance and abs(px[i + 1] - g) <= tolerance and abs(px[i + 2] - b) <= tolerance:
                    if found is None:
                        found = [x, y, x, y]
                    else:
                        found[0] = min(found[0], x)
                        found[1] = min(found[1], y)
                        found[2] = max(found[2], x)
                        found[3] = max(found[3], y)
        return tuple(found) if found else None

    def share_of(self, rgb, box, tolerance=6, step=4):
        x0, y0, x1, y1 = box
        hits = total = 0
        for y in range(max(0, y0), min(self.height, y1), step):
            for x in range(max(0, x0), min(self.width, x1), step):
                total += 1
                p = self.pixel(x, y)
                if all(abs(p[k] - rgb[k]) <= tolerance for k in range(3)):
                    hits += 1
        return hits / total if total else 0.0


class World:
    """Everything around the app under test. Use as a context manager, inside the namespaces."""

    def __init__(self, app, file_manager=None, name="e2e", artifacts=None, hosts=ALL_HOSTS):
        self.app = os.path.abspath(app) if app else None
        self.file_manager = file_manager
        self.name = name
        self.artifacts = artifacts
        self.hosts = list(hosts)
        self.procs = {}
        self.apps = []
        self.failed = False

    # -- set-up -----------------------------------------------------------------------------------

    def __enter__(self):
        check(os.environ.get(NS_MARK) == "1", "World must be built inside the test namespaces")
        run(["ip", "link", "set", "lo", "up"])
        # glibc's AI_ADDRCONFIG ignores loopback-only set-ups; a second loopback address wakes it.
        run(["ip", "addr", "add", "127.0.0.2/8", "dev", "lo"])
        # A private /tmp keeps the X display, its lock files and our files away from other tests.
        run(["mount", "-t", "tmpfs", "-o", "mode=1777", "tmpfs", "/tmp"])
        self.dir = tempfile.mkdtemp(prefix="tavelle-e2e-")
        os.chmod(self.dir, 0o755)
        self.home = os.path.join(self.dir, "home")
        self.downloads = os.path.join(self.home, "Downloads")
        self.data_home = os.path.join(self.home, ".local", "share")
        self.config_home = os.path.join(self.home, ".config")
        self.runtime = os.path.join(self.dir, "run")
        for d in (self.downloads, self.data_home, self.config_home, self.runtime,
                  os.path.join(self.home, ".cache"), os.path.join(self.data_home, "applications")):
            os.makedirs(d, exist_ok=True)
        os.chmod(self.runtime, 0o700)
        self.service_log = os.path.join(self.dir, "service.jsonl")
        self.handler_log = os.path.join(self.dir, "handlers.jsonl")
        self.fm_log = os.path.join(self.dir, "file-manager.jsonl")
        self.control_file = os.path.join(self.dir, "service-control.json")
        self.browser_mode = os.path.join(self.dir, "browser-mode.json")
        self._make_certificates()
        self._mount_hosts()
        self._mount_ca_bundle()
        self.env = self._environment()
        self._write_desktop_entries()
        self._start_bus()
        self._start_display()
        if self.file_manager:
            self._start_file_manager()
        return self

    def __exit__(self, exc_type, exc, tb):
        if exc_type is not None:
            self.failed = True
        for proc in self.apps + list(self.procs.values()):
            if proc.poll() is None:
                with contextlib.suppress(ProcessLookupError):
                    proc.kill()
        for proc in self.apps + list(self.procs.values()):
            with contextlib.suppress(subprocess.TimeoutExpired):
                proc.wait(timeout=5)
        if self.failed or os.environ.get("TAVELLE_E2E_KEEP") == "1":
            self.save_artifacts()
        return False

    def save_artifacts(self):
        if not self.artifacts:
            return
        dest = os.path.join(self.artifacts, self.name)
        shutil.rmtree(dest, ignore_errors=True)
        os.makedirs(dest, exist_ok=True)
        for entry in os.listdir(self.dir):
            src = os.path.join(self.dir, entry)
            if os.path.isfile(src) and not entry.endswith(".key"):
                shutil.copy(src, dest)
        print(f"artifacts kept in {dest}")

    def _make_certificates(self):
        d = self.dir
        self.ca = os.path.join(d, "ca.pem")
        self.cert = os.path.join(d, "server.pem")
        self.server_key = os.path.join(d, "server.key")
        curve = ["-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes"]
        run(["openssl", "req", "-x509", *curve, "-keyout", os.path.join(d, "ca.key"), "-out", self.ca,
             "-days", "2", "-subj", "/CN=Tavelle end-to-end test CA",
             "-addext", "basicConstraints=critical,CA:TRUE",
             "-addext", "keyUsage=critical,keyCertSign,cRLSign"])
        run(["openssl", "req", *curve, "-keyout", self.server_key, "-out", os.path.join(d, "server.csr"),
             "-subj", "/CN=" + SERVICE_HOST])
        ext = os.path.join(d, "server.ext")
        with open(ext, "w") as f:
            f.write("basicConstraints=CA:FALSE\nkeyUsage=critical,digitalSignature,keyEncipherment\n"
                    "extendedKeyUsage=serverAuth\nsubjectAltName=" +
                    ",".join("DNS:" + h for h in self.hosts) + "\n")
        run(["openssl", "x509", "-req", "-in", os.path.join(d, "server.csr"), "-CA", self.ca,
             "-CAkey", os.path.join(d, "ca.key"), "-CAcreateserial", "-out", self.cert, "-days", "2",
             "-extfile", ext])

    def _mount_hosts(self, hosts=None):
        path = os.path.join(self.dir, "hosts")
        with open(path + ".new", "w") as f:
            f.write("127.0.0.1 localhost\n::1 localhost ip6-localhost\n")
            for host in self.hosts if hosts is None else hosts:
                f.write(f"127.0.0.1 {host}\n")
        if os.path.exists(path):
            # Already mounted: rewrite in place so the mount keeps showing this file.
            with open(path + ".new") as src, open(path, "w") as dst:
                dst.write(src.read())
            os.unlink(path + ".new")
        else:
            os.replace(path + ".new", path)
            run(["mount", "--bind", path, "/etc/hosts"])

    def set_hosts(self, hosts):
        """Changes which names resolve to this machine, from now on."""
        self._mount_hosts(hosts)

    def _mount_ca_bundle(self):
        bundle = "/etc/ssl/certs/ca-certificates.crt"
        path = os.path.join(self.dir, "ca-certificates.crt")
        with open(path, "wb") as out:
            with open(bundle, "rb") as f:
                out.write(f.read())
            with open(self.ca, "rb") as f:
                out.write(b"\n" + f.read())
        run(["mount", "--bind", path, bundle])

    def _environment(self):
        env = {
            "PATH": "/usr/local/bin:/usr/bin:/bin:/usr/local/sbin:/usr/sbin:/sbin",
            "HOME": self.home,
            "USER": "root",
            "LOGNAME": "root",
            "LANG": "C.UTF-8",
            "XDG_DATA_HOME": self.data_home,
            "XDG_CONFIG_HOME": self.config_home,
            "XDG_CACHE_HOME": os.path.join(self.home, ".cache"),
            "XDG_RUNTIME_DIR": self.runtime,
            "XDG_DATA_DIRS": "/usr/local/share:/usr/share",
            "XDG_CONFIG_DIRS": "/etc/xdg",
            "GDK_BACKEND": "x11",
            # No accessibility bus runs on the test bus; without this GTK waits for it.
            "NO_AT_BRIDGE": "1",
            "TMPDIR": "/tmp",
        }
        return env

    def _write_desktop_entries(self):
        apps = os.path.join(self.data_home, "applications")
        handler = f"{sys.executable} {os.path.join(HERE, 'fake_handler.py')} --log {self.handler_log} --mode {self.browser_mode}"
        entries = {
            "e2e-browser.desktop": ("browser", "x-scheme-handler/http;x-scheme-handler/https;text/html;"),
            "e2e-mail.desktop": ("mail", "x-scheme-handler/mailto;"),
            "e2e-other.desktop": ("other", "x-scheme-handler/tel;x-scheme-handler/ftp;text/plain;inode/directory;application/octet-stream;"),
        }
        for file, (role, mimes) in entries.items():
            with open(os.path.join(apps, file), "w") as f:
                f.write(f"[Desktop Entry]\nType=Application\nName=E2E {role}\nExec={handler} {role} %u\n"
                        f"MimeType={mimes}\nNoDisplay=true\n")
        if self.app:
            self.register_app(self.app)
        lines = ["[Default Applications]"]
        for file, (_, mimes) in entries.items():
            lines += [f"{m}={file}" for m in mimes.split(";") if m]
        lines.append(f"x-scheme-handler/tavelle-mac={APP_ID}.desktop")
        with open(os.path.join(self.config_home, "mimeapps.list"), "w") as f:
            f.write("\n".join(lines) + "\n")

    def register_app(self, binary):
        """The app's desktop entry, as an install puts it, but pointing at the binary under test."""
        path = os.path.join(self.data_home, "applications", f"{APP_ID}.desktop")
        with open(path, "w") as f:
            f.write(f"[Desktop Entry]\nType=Application\nName={TITLE}\nExec={binary} %u\n"
                    "MimeType=x-scheme-handler/tavelle-mac;\nNoDisplay=true\n")

    def _start_bus(self):
        config = os.path.join(self.dir, "bus.conf")
        address = f"unix:path={self.runtime}/bus"
        with open(config, "w") as f:
            f.write(f"""<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>{address}</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
""")
        proc = subprocess.Popen(["dbus-daemon", "--config-file", config, "--nofork", "--print-address=1"],
                                stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True, env=self.env)
        self.procs["dbus"] = proc
        line = read_line_with_timeout(proc.stdout, 20)
        check(line and line.startswith("unix:"), f"dbus-daemon did not start: {line!r}")
        self.env["DBUS_SESSION_BUS_ADDRESS"] = line.strip()

    def _start_display(self):
        self.display = ":99"
        log = open(os.path.join(self.dir, "xvfb.log"), "w")
        proc = subprocess.Popen(["Xvfb", self.display, "-screen", "0", f"{SCREEN[0]}x{SCREEN[1]}x24", "-noreset",
                                 "-nolisten", "tcp", "-dpi", "96"], stdout=log, stderr=log, env=self.env)
        self.procs["xvfb"] = proc
        self.env["DISPLAY"] = self.display
        wait_until(lambda: subprocess.run(["xdpyinfo"], env=self.env, capture_output=True).returncode == 0,
                   30, "Xvfb")
        log = open(os.path.join(self.dir, "openbox.log"), "w")
        self.procs["openbox"] = subprocess.Popen(["openbox", "--sm-disable"], stdout=log, stderr=log, env=self.env)
        wait_until(lambda: "window id" in self.x(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], check=False).stdout,
                   30, "openbox")

    def _start_file_manager(self):
        proc = subprocess.Popen([self.file_manager, self.fm_log], stdout=subprocess.PIPE,
                                stderr=subprocess.DEVNULL, text=True, env=self.env)
        self.procs["file-manager"] = proc
        line = read_line_with_timeout(proc.stdout, 20)
        check(line and line.strip() == "ready", "the fake file manager did not take its bus name")

    # -- the test service -------------------------------------------------------------------------

    def start_service(self):
        check("service" not in self.procs or self.procs["service"].poll() is not None, "service already up")
        err = open(os.path.join(self.dir, "service.stderr"), "a")
        proc = subprocess.Popen([sys.executable, os.path.join(HERE, "service.py"), "--cert", self.cert,
                                 "--key", self.server_key, "--log", self.service_log, "--control", self.control_file],
                                stdout=subprocess.PIPE, stderr=err, text=True, env=self.env)
        self.procs["service"] = proc
        line = read_line_with_timeout(proc.stdout, 20)
        check(line and line.strip() == "ready", "the test service did not start")

    def stop_service(self):
        proc = self.procs.pop("service", None)
        if proc:
            proc.terminate()
            proc.wait(timeout=10)

    def control(self, **values):
        """Tells the service how to answer (read on each request)."""
        current = {}
        with contextlib.suppress(OSError, ValueError):
            with open(self.control_file) as f:
                current = json.load(f)
        current.update(values)
        with open(self.control_file + ".new", "w") as f:
            json.dump(current, f)
        os.replace(self.control_file + ".new", self.control_file)

    def set_browser_mode(self, **values):
        with open(self.browser_mode + ".new", "w") as f:
            json.dump(values, f)
        os.replace(self.browser_mode + ".new", self.browser_mode)

    def service_entries(self, since=0.0, internal=False, kind="request"):
        return [e for e in read_jsonl(self.service_log)
                if e.get("mono", 0) >= since and (kind is None or e.get("kind") == kind)
                and (internal or not e.get("internal"))]

    def requests(self, since=0.0, host=SERVICE_HOST, path=None, prefix=None, method=None):
        out = []
        for e in self.service_entries(since):
            if host is not None and e["host"] != host:
                continue
            if path is not None and e["path"] != path:
                continue
            if prefix is not None and not e["path"].startswith(prefix):
                continue
            if method is not None and e["method"] != method:
                continue
            out.append(e)
        return out

    def wait_request(self, timeout=30, **match):
        since = match.pop("since", 0.0)
        return wait_until(lambda: (self.requests(since, **match) or [None])[0], timeout,
                          f"a request matching {match}")

    def loaded(self, since=0.0, host=SERVICE_HOST):
        """Load reports of top-level pages, as (url, entry)."""
        out = []
        for e in self.service_entries(since, internal=True):
            if e["path"].startswith("/__e2e/loaded?") and (host is None or e["host"] == host):
                q = urllib.parse.parse_qs(urllib.parse.urlsplit(e["path"]).query)
                out.append((q.get("u", [""])[0], e))
        return out

    def wait_loaded(self, url, since=0.0, timeout=30):
        return wait_until(lambda: next((e for u, e in self.loaded(since, host=None) if u == url), None),
                          timeout, f"the page {url} to finish loading")

    def _https(self, method, path, body=None):
        context = ssl.create_default_context(cafile=self.ca)
        conn = http.client.HTTPSConnection(SERVICE_HOST, 443, context=context, timeout=20)
        conn.request(method, path, body=body, headers={"Content-Type": "application/json"})
        response = conn.getresponse()
        data = response.read()
        conn.close()
        return response.status, data

    def steer(self, command, timeout=30, at=None):
        """Hands a command to the page in the window; returns the page's acknowledgement.

        Only the page at `at` may take it (by default the page that last reported its load), so a
        page that is on its way out never swallows a command meant for its successor."""
        deadline = time.monotonic() + timeout
        while True:
            target = at
            if target is None:
                latest = self.loaded(host=None)
                target = latest[-1][0] if latest else None
            since = time.monotonic()
            status, data = self._https("POST", "/__e2e/push", json.dumps(dict(command, at=target)))
            check(status == 200, f"steering push answered {status}")
            command_id = json.loads(data)["id"]
            try:
                return wait_until(lambda: self._ack(command_id, since), min(10, max(1, deadline - time.monotonic())),
                                  f"the page {target} to take {command}")
            except Failure:
                self._https("POST", "/__e2e/drop", json.dumps({"id": command_id}))
                if time.monotonic() >= deadline:
                    raise

    def _ack(self, command_id, since):
        for e in self.service_entries(since, internal=True):
            if e["path"].startswith("/__e2e/ack?"):
                q = dict(urllib.parse.parse_qsl(urllib.parse.urlsplit(e["path"]).query, keep_blank_values=True))
                if q.get("id") == str(command_id):
                    return q
        return None

    def go(self, url, timeout=30):
        """Has the page navigate to `url` by itself (location.href = url)."""
        return self.steer({"action": "go", "url": url}, timeout)

    def report(self, timeout=30):
        """The page's own location, title and history length, as it reports them."""
        q = self.steer({"action": "report"}, timeout)
        return {"url": q.get("u"), "title": q.get("title"), "history": int(q.get("history", "0"))}

    # -- fake handlers and the file manager ------------------------------------------------------

    def handled(self, since=0.0, role=None):
        return [e for e in read_jsonl(self.handler_log)
                if e.get("mono", 0) >= since and (role is None or e.get("role") == role)]

    def revealed(self, since=0.0):
        return [e for e in read_jsonl(self.fm_log) if e.get("mono", 0) >= since]

    # -- the app ----------------------------------------------------------------------------------

    def launch(self, *args, binary=None):
        """Starts the app as a user or the desktop would: same environment, own output files."""
        n = len(self.apps)
        out = open(os.path.join(self.dir, f"app-{n}.log"), "w")
        proc = subprocess.Popen([binary or self.app, *args], stdout=out, stderr=subprocess.STDOUT, env=self.env,
                                cwd=self.home, start_new_session=True)
        proc.started = time.monotonic()
        self.apps.append(proc)
        return proc

    def launch_again(self, *args, timeout=30):
        """A second launch: it must hand over to the running instance and end by itself."""
        proc = self.launch(*args)
        try:
            code = proc.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            raise Failure(f"a second launch with {list(args)} did not end within {timeout} s")
        return code

    def gio_open(self, uri):
        """Opens a URI through the desktop's default handler, as a browser or the user would."""
        # The app it may start inherits the output: give it a file, never a pipe that we wait on.
        with open(os.path.join(self.dir, "gio-open.log"), "a") as out:
            return subprocess.run(["gio", "open", uri], env=self.env, stdout=out, stderr=out, timeout=60)

    def menu_activate(self, label):
        """Activates a menu item by its label through the menu and actions that the app exports on
        the session bus, as a desktop's global menu does; works while the window is hidden."""
        path = "/" + APP_ID.replace(".", "/")
        groups = "[" + ", ".join(str(i) for i in range(64)) + "]"
        result = self.x(["gdbus", "call", "--session", "--dest", APP_ID, "--object-path", path + "/menus/menubar",
                         "--method", "org.gtk.Menus.Start", groups])
        action = None
        for item in re.findall(r"\{[^{}]*\}", result.stdout):
            m_label = re.search(r"'label': <'([^']*)'>", item)
            m_action = re.search(r"'action': <'([^']*)'>", item)
            if m_label and m_action and m_label.group(1).replace("_", "") == label:
                action = m_action.group(1)
        check(action, f"no menu item labelled {label!r} in the exported menu bar")
        scope, _, name = action.partition(".")
        check(scope == "app", f"menu item {label!r} uses a window action ({action}): unreachable while hidden")
        self.x(["gdbus", "call", "--session", "--dest", APP_ID, "--object-path", path,
                "--method", "org.gtk.Actions.Activate", name, "[]", "{}"])
        return action

    def quit_all(self):
        for proc in self.apps:
            if proc.poll() is None:
                with contextlib.suppress(ProcessLookupError):
                    os.killpg(proc.pid, signal.SIGKILL)
                proc.wait(timeout=10)

    # -- X ----------------------------------------------------------------------------------------

    def x(self, cmd, check=True, timeout=30):
        return run(cmd, env=self.env, check=check, timeout=timeout)

    def windows(self, title=TITLE, visible_only=False):
        """Top-level client windows with this exact title, with their geometry and map state."""
        cmd = ["xdotool", "search"] + (["--onlyvisible"] if visible_only else []) + ["--name", f"^{title}$"]
        ids = self.x(cmd, check=False).stdout.split()
        out = []
        for wid in ids:
            info = self.window_info(wid)
            if info:
                out.append(info)
        return out

    def window_info(self, wid):
        result = self.x(["xwininfo", "-id", str(wid)], check=False)
        if result.returncode != 0:
            return None
        info = {"id": int(wid)}
        for line in result.stdout.splitlines():
            line = line.strip()
            for key, name in (("Absolute upper-left X:", "x"), ("Absolute upper-left Y:", "y"),
                              ("Width:", "width"), ("Height:", "height")):
                if line.startswith(key):
                    info[name] = int(line.split(":")[1])
            if line.startswith("Map State:"):
                info["mapped"] = line.split(":")[1].strip() == "IsViewable"
            if line.startswith("xwininfo: Window id:"):
                info["name"] = line.split('"', 1)[1].rstrip('"') if '"' in line else ""
        return info

    def app_window(self, timeout=60, mapped=True):
        """The one mapped window titled "Tavelle AI"; fails when there is none or more than one."""
        def probe():
            wins = [w for w in self.windows() if w.get("mapped") == mapped and w["width"] > 10]
            return wins if wins else None
        wins = wait_until(probe, timeout, f"a {'mapped' if mapped else 'hidden'} window titled {TITLE!r}", 0.25)
        check(len(wins) == 1, f"expected one window titled {TITLE!r}, found {len(wins)}: {wins}")
        return wins[0]

    def mapped_windows(self):
        """Every viewable top-level client window (children of the frames openbox made)."""
        result = self.x(["xdotool", "search", "--onlyvisible", "--name", ".*"], check=False)
        out = []
        for wid in result.stdout.split():
            info = self.window_info(wid)
            if info and info.get("mapped") and info["width"] > 50 and info["height"] > 50:
                props = self.x(["xprop", "-id", wid, "WM_STATE"], check=False).stdout
                if "Normal" in props or "Iconic" in props:
                    out.append(info)
        return out

    def activate(self, win):
        self.x(["xdotool", "windowactivate", "--sync", str(win["id"])], check=False, timeout=15)
        self.x(["xdotool", "windowfocus", "--sync", str(win["id"])], check=False, timeout=15)

    def key(self, win, *keys):
        """Real key presses (XTEST) into the window, after giving it the focus."""
        if win is not None:
            self.activate(win)
        self.x(["xdotool", "key", "--clearmodifiers", *keys])

    def click(self, win, x=None, y=None):
        """A real click at window coordinates (the middle when none are given)."""
        win = self.window_info(win["id"]) or win
        if x is None:
            x, y = win["width"] // 2, win["height"] // 2
        # Arrive with a motion, as a hand would: a click where the pointer already rested over a
        # page that loaded under it can sit unhandled in the engine for many seconds.
        ax, ay = win["x"] + x, win["y"] + y
        self.x(["xdotool", "mousemove", str(ax + 9), str(ay + 7)])
        time.sleep(0.05)
        self.x(["xdotool", "mousemove", str(ax), str(ay)])
        time.sleep(0.1)
        self.x(["xdotool", "click", "1"])

    def screenshot(self, name=None):
        path = os.path.join(self.dir, (name or "screen") + ".ppm")
        self.x(["import", "-window", "root", "-depth", "8", path])
        with open(path, "rb") as f:
            return Image(f.read())

    def save_png(self, name):
        path = os.path.join(self.dir, name + ".png")
        self.x(["import", "-window", "root", path], check=False)
        return path


# -- shared steps of the scenarios -----------------------------------------------------------------

def page_url(kind, host=SERVICE_HOST, **params):
    """A scripted test page of the service (see service.py), every query value fully escaped."""
    query = urllib.parse.urlencode(params, quote_via=urllib.parse.quote, safe="")
    return f"https://{host}/e2e/{kind}" + ("?" + query if query else "")


def start_app(world, timeout=120):
    """Service up, app launched, first page loaded; returns the app's window."""
    if "service" not in world.procs:
        world.start_service()
    since = time.monotonic()
    world.launch()
    world.wait_loaded(SERVICE + "/app", since, timeout=timeout)
    return world.app_window()


def show(world, url, timeout=30):
    """Moves the window to `url` through the page itself and waits until it has loaded."""
    since = time.monotonic()
    world.go(url)
    return world.wait_loaded(url, since, timeout)


def expect_handled(world, since, expected, settle=1.5, timeout=20):
    """The fake handlers got exactly `expected`, a list of (role, url), and nothing else."""
    if expected:
        wait_until(lambda: len([e for e in world.handled(since) if e["role"] in ROLES]) >= len(expected),
                   timeout, f"the desktop to open {expected}")
    time.sleep(settle)
    got = [(e["role"], e["url"]) for e in world.handled(since) if e["role"] in ROLES]
    check(got == list(expected), f"default handlers opened {got}, expected {list(expected)}")


ROLES = ("browser", "mail", "other")


def expect_one_window(world):
    wins = world.mapped_windows()
    check(len(wins) == 1 and wins[0].get("name") == TITLE,
          f"expected only the app window on screen, found {[(w.get('name'), w['id']) for w in wins]}")
    return wins[0]


# -- running a group of cases ---------------------------------------------------------------------

def main(cases, needs_app=True, hosts=ALL_HOSTS):
    """Runs the cases of one test file in one world; prints a summary and exits non-zero on failure."""
    import argparse
    parser = argparse.ArgumentParser()
    parser.add_argument("--app", required=needs_app)
    parser.add_argument("--file-manager")
    parser.add_argument("--artifacts", default=os.path.join(os.getcwd(), "e2e-artifacts"))
    parser.add_argument("--only", action="append", help="run only these cases")
    args = parser.parse_args()
    enter_namespaces()

    name = os.path.splitext(os.path.basename(sys.argv[0]))[0]
    selected = [c for c in cases if not args.only or c.__name__ in args.only]
    passed = failed = 0
    with World(args.app, args.file_manager, name=name, artifacts=args.artifacts, hosts=hosts) as world:
        for case in selected:
            start = time.monotonic()
            print(f"--- {case.__name__}", flush=True)
            try:
                case(world)
            except Exception as e:  # noqa: BLE001 - every failure is reported and the next case runs
                failed += 1
                world.failed = True
                with contextlib.suppress(Exception):
                    world.save_png(f"failed-{case.__name__}")
                detail = str(e) if isinstance(e, Failure) else traceback.format_exc()
                print(f"FAIL {case.__name__} ({time.monotonic() - start:.1f} s): {detail}", flush=True)
            else:
                passed += 1
                print(f"ok   {case.__name__} ({time.monotonic() - start:.1f} s)", flush=True)
    print(f"{passed} passed, {failed} failed", flush=True)
    sys.exit(1 if failed else 0)
