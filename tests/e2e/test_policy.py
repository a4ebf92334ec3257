#!/usr/bin/env python3
"""Where navigations go: into the window, to the default browser or mail client, or nowhere.

Each case puts one full-window link or button on a page of the service and clicks it for real.
"""

import time
import urllib.parse

import harness
from harness import SERVICE, check, expect_handled, page_url, show, wait_until

# (case, link target, how the link is followed, expected outcome)
# Outcomes: ("loads", host, path)  the window shows it;  ("opens", role)  the desktop opens the
# link's address with that handler and the page stays;  ("nothing",)  nothing anywhere.
LINKS = [
    ("service page", SERVICE + "/app/forms", {}, ("loads", "tavelle.ai", "/app/forms")),
    ("relative service page", "/app/responses?tab=1", {}, ("loads", "tavelle.ai", "/app/responses?tab=1")),
    ("embed host in the main frame", "https://www.youtube.com/watch?v=e2e", {},
     ("loads", "www.youtube.com", "/watch?v=e2e")),
    ("subdomain of the payment network", "https://m.stripe.network/inner", {},
     ("loads", "m.stripe.network", "/inner")),
    ("outside page", "https://example.com/outside?x=1", {}, ("opens", "browser")),
    ("bare payment domain", "https://stripe.com/pricing", {}, ("opens", "browser")),
    ("host that only contains an embed name", "https://www.youtube.com.evil.test/", {}, ("opens", "browser")),
    ("service host over http", "http://tavelle.ai/app", {}, ("opens", "browser")),
    ("mail address", "mailto:hello@example.com?subject=Hi%20there", {}, ("opens", "mail")),
    ("phone number", "tel:+15551234567", {}, ("opens", "other")),
    ("new-window link to the service", SERVICE + "/app/responses", {"target": "_blank"}, ("opens", "browser")),
    ("new-window link outside", "https://example.com/blank", {"target": "_blank"}, ("opens", "browser")),
    ("new-window mail link", "mailto:team@example.com", {"target": "_blank"}, ("opens", "mail")),
    ("local file", "file:///etc/hostname", {}, ("nothing",)),
]

# window.open() from a click: (case, address asked for, expected role or None)
OPENS = [
    ("script opens a service page", SERVICE + "/app/forms", "browser"),
    ("script opens an outside page", "https://example.com/popup", "browser"),
    ("script opens a mail address", "mailto:popup@example.com", "mail"),
    ("script opens a phone number", "tel:+15550000000", None),
]


def absolute(href):
    return urllib.parse.urljoin(SERVICE + "/", href)


def follow(world, win, page):
    """Shows `page`, clicks the middle of the window; returns what the page was before."""
    show(world, page)
    before = world.report()
    since = time.monotonic()
    world.click(win)
    return before, since


def expect_page_unchanged(world, before, since):
    after = world.report()
    check(after["url"] == before["url"], f"the page moved from {before['url']} to {after['url']}")
    check(after["history"] == before["history"], "the page's history grew")
    stray = [e for e in world.requests(since, host=None)]
    check(not stray, f"the window requested {[(e['host'], e['path']) for e in stray]}")
    harness.expect_one_window(world)


def links(world):
    win = harness.start_app(world)
    failures = []
    for name, href, attrs, outcome in LINKS:
        try:
            page = page_url("link", href=href, text=name, **attrs)
            before, since = follow(world, win, page)
            if outcome[0] == "loads":
                _, host, path = outcome
                world.wait_request(since=since, host=host, path=path)
                world.wait_loaded(f"https://{host}{path}", since)
                expect_handled(world, since, [], settle=0.5)
                harness.expect_one_window(world)
            elif outcome[0] == "opens":
                expect_handled(world, since, [(outcome[1], absolute(href))])
                expect_page_unchanged(world, before, since)
            else:
                expect_handled(world, since, [], settle=2.0)
                expect_page_unchanged(world, before, since)
        except harness.Failure as e:
            failures.append(f"{name}: {e}")
    check(not failures, "\n  " + "\n  ".join(failures))


def window_open_requests(world):
    win = world.app_window()
    failures = []
    for name, address, role in OPENS:
        try:
            page = page_url("open", url=address, features="width=300,height=200,left=5,top=5")
            before, since = follow(world, win, page)
            expect_handled(world, since, [(role, address)] if role else [], settle=2.0 if role is None else 1.5)
            expect_page_unchanged(world, before, since)
        except harness.Failure as e:
            failures.append(f"{name}: {e}")
    check(not failures, "\n  " + "\n  ".join(failures))


def embed_hosts_load_in_frames(world):
    frames = ["https://challenges.cloudflare.com/turnstile/e2e", "https://www.youtube-nocookie.com/embed/e2e",
              "https://player.vimeo.com/video/1", "https://www.loom.com/embed/e2e", "https://js.stripe.com/v3/e2e",
              "https://checkout.stripe.com/frame"]
    outside = "https://example.com/framed"
    since = time.monotonic()
    show(world, page_url("frames", src=" ".join(frames + [outside])))
    for src in frames:
        parts = urllib.parse.urlsplit(src)
        world.wait_request(since=since, host=parts.hostname, path=parts.path)
    time.sleep(1.0)
    check(not world.requests(since, host="example.com"), "a frame of an outside host loaded in the window")
    # A frame's navigation is judged like any other: an outside one goes to the browser, once.
    expect_handled(world, since, [("browser", outside)])


def page_that_moves_itself_outside(world):
    # A service page that sends the window elsewhere by script: refused, the browser shows it.
    since = time.monotonic()
    world.go(page_url("navigate", to="https://example.com/by-script"))
    wait_until(lambda: world.requests(since, path="/e2e/navigate?to=https%3A%2F%2Fexample.com%2Fby-script"),
               30, "the self-moving page")
    expect_handled(world, since, [("browser", "https://example.com/by-script")])
    check(not world.requests(since, host="example.com"), "the outside page loaded in the window")
    harness.expect_one_window(world)


if __name__ == "__main__":
    harness.main([links, window_open_requests, embed_hosts_load_in_frames, page_that_moves_itself_outside])
