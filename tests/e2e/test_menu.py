#!/usr/bin/env python3
"""The Go menu's keyboard shortcuts, pressed for real, and its commands on a hidden window."""

import time

import harness
from harness import SERVICE, check, wait_until

# (keys, route the window goes to)
ROUTES = [
    ("ctrl+shift+f", "/app/forms"),
    ("ctrl+shift+r", "/app/responses"),
    ("ctrl+shift+h", "/app"),
]


def press_and_land(world, win, keys, path, reloaded=True):
    since = time.monotonic()
    world.key(win, keys)
    if reloaded:
        world.wait_request(since=since, path=path)
    world.wait_loaded(SERVICE + path, since)


def route_shortcuts(world):
    win = harness.start_app(world)
    failures = []
    for keys, path in ROUTES:
        try:
            press_and_land(world, win, keys, path)
        except harness.Failure as e:
            failures.append(f"{keys}: {e}")
    check(not failures, "\n  " + "\n  ".join(failures))
    harness.expect_one_window(world)


def back_and_forward(world):
    # History is now /app, /app/forms, /app/responses, /app.
    win = world.app_window()
    history = world.report()["history"]
    # Back may come from the page cache without a request; the page still reports itself.
    press_and_land(world, win, "ctrl+bracketleft", "/app/responses", reloaded=False)
    press_and_land(world, win, "ctrl+bracketleft", "/app/forms", reloaded=False)
    press_and_land(world, win, "ctrl+bracketright", "/app/responses", reloaded=False)
    check(world.report()["history"] == history, "going back and forward changed the history's length")


def reload_shortcut(world):
    win = world.app_window()
    page = world.report()["url"]
    path = page[len(SERVICE):]
    since = time.monotonic()
    world.key(win, "ctrl+r")
    world.wait_request(since=since, path=path)
    world.wait_loaded(page, since)
    check(world.report()["url"] == page, "reload moved the page")


def commands_act_on_the_hidden_window(world):
    win = world.app_window()
    world.key(win, "alt+F4")
    wait_until(lambda: not (world.window_info(win["id"]) or {}).get("mapped", True), 30, "the window to hide")
    since = time.monotonic()
    world.menu_activate("Forms")
    world.wait_request(since=since, path="/app/forms")
    world.wait_loaded(SERVICE + "/app/forms", since)
    time.sleep(1.0)
    check(not world.window_info(win["id"])["mapped"], "a menu command showed the hidden window")
    since = time.monotonic()
    world.menu_activate("Reload Page")
    world.wait_loaded(SERVICE + "/app/forms", since)
    check(not world.window_info(win["id"])["mapped"], "reload showed the hidden window")

    # Reopening shows the page the command left, without loading it again.
    shown = time.monotonic()
    code = world.launch_again()
    check(code == 0, f"the second launch ended with {code}")
    again = world.app_window()
    check(again["id"] == win["id"], "reopening made a new window")
    time.sleep(1.0)
    check(not world.requests(shown), f"reopening loaded {[e['path'] for e in world.requests(shown)]}")
    check(world.report()["url"] == SERVICE + "/app/forms", "the reopened window shows another page")


if __name__ == "__main__":
    harness.main([route_shortcuts, back_and_forward, reload_shortcut, commands_act_on_the_hidden_window])
