#!/usr/bin/env python3
"""The local stand-in for the service and for every outside host the tests map to this machine.

One TLS server on 443 answers for all names of its certificate and tells them apart by the Host
header. Every connection and request goes to a JSON-lines log, so the tests can watch the app
from outside. Pages carry a small driver script: it reports the page's load and waits on
/__e2e/steer for a command from the test (go to a URL, report the current location).

Run: service.py --cert CERT --key KEY --log LOG --control CONTROL [--port 443]
"""

import argparse
import base64
import hashlib
import html
import json
import os
import secrets
import select
import socket
import ssl
import sys
import threading
import time
import urllib.parse
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

SERVICE_HOST = "tavelle.ai"


class Log:
    def __init__(self, path):
        self._file = open(path, "a", buffering=1, encoding="utf-8")
        self._lock = threading.Lock()

    def write(self, entry):
        entry.setdefault("t", time.time())
        entry.setdefault("mono", time.monotonic())
        line = json.dumps(entry, ensure_ascii=False)
        with self._lock:
            self._file.write(line + "\n")
            self._file.flush()


class Steering:
    """Commands for the pages, handed out one at a time to whichever page asks first."""

    def __init__(self):
        self._cond = threading.Condition()
        self._queue = []
        self._next_id = 1

    def push(self, command):
        with self._cond:
            command = dict(command, id=self._next_id)
            self._next_id += 1
            self._queue.append(command)
            self._cond.notify_all()
            return command["id"]

    def pop(self, wait, gone, page):
        # `gone` tells when the asking page has dropped its request (it navigated away), so a
        # command is never handed to a page that can no longer act on it; `page` is the asking
        # page's address, matched against the command's "at" when it names one.
        deadline = time.monotonic() + wait
        with self._cond:
            while True:
                for i, command in enumerate(self._queue):
                    if command.get("at") in (None, page):
                        return self._queue.pop(i)
                left = deadline - time.monotonic()
                if left <= 0 or gone():
                    return None
                self._cond.wait(min(left, 0.2))

    def drop(self, command_id):
        with self._cond:
            self._queue = [c for c in self._queue if c["id"] != command_id]


# The driver every page carries: report the load, then wait for commands.
DRIVER = r"""
<script>
(function () {
  if (window.top !== window) return;  // frames only show up in the log
  const here = () => encodeURIComponent(location.href);
  let generation = 0;
  function start() {
    fetch("/__e2e/loaded?u=" + here(), { cache: "no-store" }).catch(() => {});
    const mine = ++generation;
    setTimeout(() => poll(mine), 0);
  }
  addEventListener("load", start);
  // A page brought back from the back-forward cache fires no load event.
  addEventListener("pageshow", (e) => { if (e.persisted) start(); });
  async function poll(mine) {
    while (mine === generation) {
      let cmd = null;
      try {
        const r = await fetch("/__e2e/steer?u=" + here(), { cache: "no-store" });
        if (r.status === 200) cmd = await r.json();
      } catch (e) {
        await new Promise((ok) => setTimeout(ok, 500));
        continue;
      }
      if (!cmd) continue;
      const ack = "/__e2e/ack?id=" + cmd.id + "&u=" + here();
      if (cmd.action === "go") {
        await fetch(ack, { cache: "no-store" }).catch(() => {});
        // Listen again after a while: a navigation the app refuses leaves this page in place.
        location.href = cmd.url;
        await new Promise((ok) => setTimeout(ok, 2000));
        continue;
      }
      if (cmd.action === "report") {
        await fetch(ack + "&title=" + encodeURIComponent(document.title) +
                    "&history=" + history.length, { cache: "no-store" }).catch(() => {});
      }
    }
  }
})();
</script>
"""

STYLE = """
<style>
  html, body { margin: 0; height: 100%; font: 16px sans-serif; background: #fff; }
  .target { position: fixed; inset: 0; display: flex; align-items: center; justify-content: center;
            background: #1f6feb; color: #fff; font-size: 40px; text-decoration: none; border: 0;
            width: 100%; height: 100%; cursor: pointer; }
  iframe { width: 45%; height: 300px; border: 1px solid #999; }
</style>
"""


def page(title, body, driver=True, colour=None):
    style = STYLE + (f"<style>html, body {{ background: {colour}; }}</style>" if colour else "")
    text = (
        "<!doctype html><html lang=en><head><meta charset=utf-8>"
        f"<title>{html.escape(title)}</title>{style}</head><body>{body}"
        f"{DRIVER if driver else ''}</body></html>"
    )
    return text.encode("utf-8")


def script_literal(value):
    """A JS string literal that is safe inside a <script> element."""
    return json.dumps(value).replace("</", "<\\/")


def s256(verifier):
    digest = hashlib.sha256(verifier.encode("ascii")).digest()
    return base64.urlsafe_b64encode(digest).rstrip(b"=").decode("ascii")


class Service(ThreadingHTTPServer):
    daemon_threads = True
    allow_reuse_address = True
    request_queue_size = 64

    def __init__(self, address, context, log, control_path):
        super().__init__(address, Handler)
        self.context = context
        self.log = log
        self.control_path = control_path
        self.steering = Steering()
        self.codes = {}  # one-time code -> challenge it was issued for
        self.codes_lock = threading.Lock()

    def control(self):
        try:
            with open(self.control_path, encoding="utf-8") as f:
                return json.load(f)
        except (OSError, ValueError):
            return {}

    def finish_request(self, request, client_address):
        # The handshake runs here, in the connection's own thread, so a client that connects and
        # closes without TLS (the app's reachability probe) never blocks the accept loop.
        self.log.write({"kind": "connect", "peer": client_address[0]})
        request.settimeout(30)
        try:
            tls = self.context.wrap_socket(request, server_side=True)
        except (OSError, ssl.SSLError) as e:
            self.log.write({"kind": "tls-fail", "peer": client_address[0], "error": str(e)[:200]})
            return
        try:
            Handler(tls, client_address, self)
        finally:
            try:
                tls.close()
            except OSError:
                pass

    def handle_error(self, request, client_address):
        pass


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    server_version = "E2EService/1"

    def log_message(self, *args):
        pass

    # -- plumbing ---------------------------------------------------------------------------------

    def _host(self):
        return (self.headers.get("Host") or "").split(":")[0].lower()

    def _record(self, body, extra=None):
        entry = {
            "kind": "request",
            "method": self.command,
            "host": self._host(),
            "path": self.path,
            "headers": {k.lower(): v for k, v in self.headers.items()},
            "body": body.decode("utf-8", "replace"),
            "internal": self.path.startswith("/__e2e/") or self.path == "/favicon.ico",
        }
        if extra:
            entry.update(extra)
        self.server.log.write(entry)

    def _send(self, status, body=b"", ctype="text/html; charset=utf-8", headers=()):
        self.send_response(status)
        self.send_header("Content-Type", ctype)
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Cache-Control", "no-store")
        for k, v in headers:
            self.send_header(k, v)
        self.end_headers()
        if self.command != "HEAD":
            self.wfile.write(body)

    def _read_body(self):
        length = int(self.headers.get("Content-Length") or 0)
        return self.rfile.read(length) if length else b""

    def _client_gone(self):
        # While it waits for an answer the page sends nothing, so anything readable is its close.
        try:
            readable, _, _ = select.select([self.connection], [], [], 0)
        except (OSError, ValueError):
            return True
        return bool(readable)

    def do_HEAD(self):
        self.do_GET()

    def do_GET(self):
        self._dispatch(b"")

    def do_POST(self):
        self._dispatch(self._read_body())

    def _dispatch(self, body):
        # Stamped on arrival: a long-poll logged when it ends still sorts where it began.
        arrived = {"t": time.time(), "mono": time.monotonic()}
        url = urllib.parse.urlsplit(self.path)
        query = dict(urllib.parse.parse_qsl(url.query, keep_blank_values=True))
        extra = dict(arrived)
        try:
            handler = self._route(url.path)
            handler(url, query, body, extra)
        finally:
            self._record(body, extra)

    # -- routes -----------------------------------------------------------------------------------

    def _route(self, path):
        if path.startswith("/__e2e/"):
            return self._internal
        if path == "/api/auth/google" or path == "/api/auth/apple/start":
            return self._sign_in_start
        if path == "/api/auth/desktop/exchange":
            return self._exchange
        if path.startswith("/files/"):
            return self._file
        if path.startswith("/e2e/"):
            return self._test_page
        if path == "/favicon.ico":
            return lambda *a: self._send(404, b"", "text/plain")
        return self._plain_page

    def _internal(self, url, query, body, extra):
        name = url.path[len("/__e2e/"):]
        if name == "steer":
            command = self.server.steering.pop(wait=8, gone=self._client_gone, page=query.get("u"))
            if command is None:
                self._send(204)
            else:
                extra["command"] = command
                self._send(200, json.dumps(command).encode(), "application/json")
        elif name == "push":
            # Only from the test runner: a command for the next page that asks.
            command = json.loads(body or b"{}")
            extra["id"] = self.server.steering.push(command)
            self._send(200, json.dumps({"id": extra["id"]}).encode(), "application/json")
        elif name == "drop":
            self.server.steering.drop(json.loads(body or b"{}").get("id"))
            self._send(204)
        else:  # loaded, ack: the log entry is the point
            self._send(204)

    def _plain_page(self, url, query, body, extra):
        host = self._host()
        known = host == SERVICE_HOST and (url.path == "/app" or url.path.startswith("/app/"))
        status = 200 if known or host != SERVICE_HOST else 404
        cookie = self.headers.get("Cookie") or ""
        text = f"<h1>{html.escape(host + url.path)}</h1><p id=q>{html.escape(url.query)}</p>"
        text += f"<p id=c>{html.escape(cookie)}</p>"
        # A page colour lets a screen grab tell when the page is on screen (the benchmark).
        colour = self.server.control().get("page_colour")
        self._send(status, page(f"{host}{url.path}", text, colour=colour))

    def _test_page(self, url, query, body, extra):
        name = url.path[len("/e2e/"):]
        if name == "link":
            # One link over the whole page, so a click anywhere in the window follows it.
            attrs = f' href="{html.escape(query.get("href", "/app"))}"'
            if "target" in query:
                attrs += f' target="{html.escape(query["target"])}"'
            if "download" in query:
                attrs += f' download="{html.escape(query["download"])}"'
            label = html.escape(query.get("text", "link"))
            self._send(200, page("link", f'<a id=t class=target{attrs}>{label}</a>'))
        elif name == "open":
            # A button over the whole page whose click asks for a new window.
            target = json.dumps(query.get("url", "/app"))
            features = json.dumps(query.get("features", ""))
            button = f"<button id=t class=target onclick='window.open({html.escape(target)}, \"_blank\", {html.escape(features)})'>open</button>"
            self._send(200, page("open", button))
        elif name == "frames":
            frames = "".join(f'<iframe src="{html.escape(src)}"></iframe>' for src in query.get("src", "").split(" ") if src)
            self._send(200, page("frames", f"<h1>frames</h1>{frames}"))
        elif name == "twin":
            # One click starts two downloads that suggest the same name, both in flight at once.
            # Each runs in its own frame: two downloads in one frame would cancel each other.
            disposition = 'attachment; filename="twin.txt"'
            urls = [f"/files/twin?delay=1500&body={body}&disposition=" + urllib.parse.quote(disposition)
                    for body in ("first", "second")]
            script = (
                "function twin(){for (const h of " + script_literal(urls) + "){"
                "const f=document.createElement('iframe');f.src=h;document.body.appendChild(f);}}"
            )
            self._send(200, page("twin", f"<button id=t class=target onclick=twin()>twin</button><script>{script}</script>"))
        elif name == "navigate":
            # Moves itself after load, as a service page that sends the window elsewhere.
            to = script_literal(query.get("to", "/app"))
            self._send(200, page("navigate", f"<script>addEventListener('load',()=>setTimeout(()=>{{location.href={to}}},50))</script>"))
        else:
            self._send(404, page("missing", "<h1>missing</h1>"))

    def _file(self, url, query, body, extra):
        delay = int(query.get("delay", "0"))
        if delay:
            time.sleep(delay / 1000)
        name = url.path.rsplit("/", 1)[-1]
        content = query.get("body", f"content of {name}\n").encode("utf-8")
        ctype = query.get("type", "text/plain")
        headers = []
        if "disposition" in query:
            headers.append(("Content-Disposition", query["disposition"]))
        if "truncate" in query:
            # Promise more than is sent, then hang up: the download fails half-way.
            self.send_response(200)
            self.send_header("Content-Type", ctype)
            self.send_header("Content-Length", str(len(content) + 100000))
            for k, v in headers:
                self.send_header(k, v)
            self.end_headers()
            self.wfile.write(content)
            self.wfile.flush()
            self.close_connection = True
            self.connection.shutdown(socket.SHUT_RDWR)
            return
        self._send(200, content, ctype, headers)

    def _sign_in_start(self, url, query, body, extra):
        challenge = query.get("challenge", "")
        extra["challenge"] = challenge
        result = self.server.control().get("sign_in_result", "code")
        if result.startswith("error:"):
            location = "tavelle-mac://auth?error=" + urllib.parse.quote(result[len("error:"):], safe="")
        else:
            code = secrets.token_urlsafe(12)
            with self.server.codes_lock:
                self.server.codes[code] = challenge
            extra["code"] = code
            location = "tavelle-mac://auth?code=" + code
        self._send(302, b"", "text/plain", [("Location", location)])

    def _exchange(self, url, query, body, extra):
        verdict = "bad-request"
        try:
            data = json.loads(body)
            code, verifier = data["code"], data["verifier"]
            with self.server.codes_lock:
                challenge = self.server.codes.pop(code, None)
            if challenge is None:
                verdict = "unknown-code"
            elif s256(verifier) != challenge:
                verdict = "challenge-mismatch"
            else:
                verdict = "ok"
        except (ValueError, KeyError, TypeError):
            pass
        extra["verdict"] = verdict
        if verdict == "ok":
            session = secrets.token_hex(8)
            extra["session"] = session
            cookie = f"session={session}; Path=/; Secure; HttpOnly; SameSite=Lax"
            self._send(200, b'{"ok":true}', "application/json", [("Set-Cookie", cookie)])
        else:
            self._send(400, json.dumps({"error": verdict}).encode(), "application/json")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--cert", required=True)
    parser.add_argument("--key", required=True)
    parser.add_argument("--log", required=True)
    parser.add_argument("--control", required=True)
    parser.add_argument("--port", type=int, default=443)
    parser.add_argument("--bind", default="0.0.0.0")
    args = parser.parse_args()

    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(args.cert, args.key)
    context.set_alpn_protocols(["http/1.1"])
    log = Log(args.log)
    server = Service((args.bind, args.port), context, log, args.control)
    log.write({"kind": "up", "port": args.port})
    print("ready", flush=True)
    try:
        server.serve_forever(poll_interval=0.2)
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
