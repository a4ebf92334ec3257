#!/usr/bin/env python3
"""Start-up without the service: the built-in offline page and its "Try again" button."""

import contextlib
import socket
import time

import harness
from harness import SERVICE, TITLE, USER_AGENT, check, wait_until

BUTTON = (0x62, 0x2F, 0x8C)
BACKGROUND = (0xFC, 0xFC, 0xFC)


def offline_page_box(world, win):
    """Waits until the window shows the offline page; returns the button's box on screen."""
    def probe():
        info = world.window_info(win["id"])
        box = (info["x"], info["y"], info["x"] + info["width"], info["y"] + info["height"])
        shot = world.screenshot()
        button = shot.find_colour(BUTTON, box)
        if not button or shot.share_of(BACKGROUND, box) < 0.8:
            return None
        return button, box
    button, box = wait_until(probe, 60, "the offline page on screen", interval=0.5)
    # The button sits in the middle of the page, as a pill wider than tall.
    x0, y0, x1, y1 = button
    cx, cy = (box[0] + box[2]) / 2, (box[1] + box[3]) / 2
    check(abs((x0 + x1) / 2 - cx) < 30, f"button not centred horizontally: {button} in {box}")
    check(abs((y0 + y1) / 2 - cy) < 150, f"button far from the middle: {button} in {box}")
    check(x1 - x0 > y1 - y0, f"button is not a pill: {button}")
    return button


def refused_connection_shows_offline_page(world):
    # Nothing listens on the service's port: the probe is refused.
    world.launch()
    win = world.app_window(timeout=120)
    check(win.get("name") == TITLE, f"window title {win.get('name')!r}")
    offline_page_box(world, win)
    harness.expect_one_window(world)


def reload_keeps_offline_page_without_probing(world):
    world.start_service()
    win = world.app_window()
    since = time.monotonic()
    world.key(win, "ctrl+r")
    time.sleep(2)
    offline_page_box(world, win)
    contacts = world.service_entries(since, internal=True, kind=None)
    check(not contacts, f"reload reached the service: {contacts[:3]}")


def try_again_loads_the_service(world):
    win = world.app_window()
    button = offline_page_box(world, win)
    since = time.monotonic()
    x = (button[0] + button[2]) // 2 - win["x"]
    y = (button[1] + button[3]) // 2 - win["y"]
    world.click(win, x, y)
    world.wait_loaded(SERVICE + "/app", since, timeout=60)
    first = world.requests(since)[0]
    check((first["method"], first["path"]) == ("GET", "/app"), f"first request {first['method']} {first['path']}")
    check(first["headers"].get("user-agent") == USER_AGENT, f"user agent {first['headers'].get('user-agent')!r}")
    harness.expect_one_window(world)
    check(not world.handled(since), f"the desktop opened {world.handled(since)}")


def unresolvable_host_shows_offline_page(world):
    world.quit_all()
    world.set_hosts([h for h in world.hosts if h != harness.SERVICE_HOST])
    try:
        since = time.monotonic()
        world.launch()
        win = world.app_window(timeout=120)
        offline_page_box(world, win)
        check(not world.service_entries(since, internal=True, kind=None), "the service was reached")
    finally:
        world.quit_all()
        world.set_hosts(world.hosts)


def silent_host_shows_offline_page(world):
    world.quit_all()
    world.stop_service()
    # A listener whose accept queue is full drops new connection attempts: the host is silent.
    listener = socket.socket()
    listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    listener.bind(("0.0.0.0", 443))
    listener.listen(0)
    fillers = []
    try:
        for _ in range(8):
            s = socket.socket()
            s.settimeout(0.5)
            fillers.append(s)
            try:
                s.connect(("127.0.0.1", 443))
            except OSError:
                break
        else:
            raise harness.Failure("could not make the listener silent")
        world.launch()
        win = world.app_window(timeout=120)
        offline_page_box(world, win)
    finally:
        for s in fillers:
            with contextlib.suppress(OSError):
                s.close()
        listener.close()


def go_menu_leaves_the_offline_page(world):
    # Still on the offline page from the silent start; the service is back now.
    win = world.app_window()
    offline_page_box(world, win)
    world.start_service()
    since = time.monotonic()
    world.key(win, "ctrl+shift+f")
    world.wait_loaded(SERVICE + "/app/forms", since, timeout=60)
    first = world.requests(since)[0]
    check(first["path"] == "/app/forms", f"first request {first['path']}")


if __name__ == "__main__":
    harness.main([
        refused_connection_shows_offline_page,
        reload_keeps_offline_page_without_probing,
        try_again_loads_the_service,
        unresolvable_host_shows_offline_page,
        silent_host_shows_offline_page,
        go_menu_leaves_the_offline_page,
    ])
