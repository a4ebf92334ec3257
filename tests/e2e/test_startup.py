#!/usr/bin/env python3
"""Start-up with the service reachable: the probe, the first page, the window."""

import time

import harness
from harness import SERVICE_HOST, TITLE, USER_AGENT, check


def first_page_is_app_with_the_user_agent(world):
    world.start_service()
    since = time.monotonic()
    world.launch()
    world.wait_loaded(harness.SERVICE + "/app", since, timeout=120)

    # The probe is one bare TCP connection that sends nothing, made before any page request.
    entries = [e for e in world.service_entries(since, internal=True, kind=None) if e["kind"] != "up"]
    check(entries and entries[0]["kind"] == "connect", f"no connection reached the service: {entries[:3]}")
    check(len(entries) > 1 and entries[1]["kind"] == "tls-fail",
          f"the first connection was not a bare probe: {entries[:3]}")

    pages = world.requests(since)
    check(pages, "the app requested nothing")
    first = pages[0]
    check((first["method"], first["host"], first["path"]) == ("GET", SERVICE_HOST, "/app"),
          f"first request was {first['method']} {first['host']}{first['path']}")
    every = world.service_entries(since, internal=True)
    wrong = sorted({e["headers"].get("user-agent", "") for e in every} - {USER_AGENT})
    check(not wrong, f"requests carried other user agents: {wrong}")


def one_window_with_fixed_title_and_size(world):
    win = harness.expect_one_window(world)
    # The page's own title differs; the window keeps the product's.
    page = world.report()
    check(page["title"] != TITLE, "test page title should differ from the window title")
    name = world.x(["xprop", "-id", str(win["id"]), "_NET_WM_NAME", "WM_NAME"]).stdout
    check(name.count(f'"{TITLE}"') == 2, f"window names: {name.strip()}")
    check((win["width"], win["height"]) == (1320, 860),
          f"content area is {win['width']}x{win['height']}, expected 1320x860")


def window_cannot_shrink_below_minimum(world):
    win = world.app_window()
    hints = world.x(["xprop", "-id", str(win["id"]), "WM_NORMAL_HINTS"]).stdout
    check("minimum size: 960 by 640" in hints, f"size hints: {hints.strip()}")
    world.x(["xdotool", "windowsize", "--sync", str(win["id"]), "500", "300"], check=False, timeout=10)
    time.sleep(0.5)
    now = world.window_info(win["id"])
    check(now["width"] >= 960 and now["height"] >= 640,
          f"window shrank to {now['width']}x{now['height']}")
    world.x(["xdotool", "windowsize", "--sync", str(win["id"]), "1320", "860"], check=False, timeout=10)


def page_requests_share_one_origin_and_no_outside_host(world):
    # Nothing at start-up talks to a host other than the service.
    hosts = {e["host"] for e in world.service_entries(0, internal=True)}
    check(hosts == {SERVICE_HOST}, f"hosts contacted at start-up: {sorted(hosts)}")
    outside = world.handled(0)
    check(not outside, f"start-up opened something in the desktop: {outside}")


if __name__ == "__main__":
    harness.main([
        first_page_is_app_with_the_user_agent,
        one_window_with_fixed_title_and_size,
        window_cannot_shrink_below_minimum,
        page_requests_share_one_origin_and_no_outside_host,
    ])
