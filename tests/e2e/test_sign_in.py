#!/usr/bin/env python3
"""Desktop sign-in: hand-off to the default browser, return through tavelle-mac://, code exchange.

The fake browser plays the user: it opens the start URL at the service, which redirects it to
the app's callback, and hands that to the desktop with `gio open`, so the callback reaches the
running app through its desktop entry and the single-instance path.
"""

import json
import re
import time

import fake_handler
import harness
import service
from harness import SERVICE, USER_AGENT, check, show, wait_until

START = re.compile(r"^https://tavelle\.ai(/api/auth/google|/api/auth/apple/start)\?client=desktop&challenge=([A-Za-z0-9_-]{43})$")


def start_url(world, since):
    entry = wait_until(lambda: (world.handled(since, "browser") or [None])[0], 30, "the browser to get the start URL")
    m = START.match(entry["url"])
    check(m, f"sign-in start URL {entry['url']!r}")
    return m.group(1), m.group(2), entry["url"]


def no_app_request_for_sign_in_routes(world, since):
    from_app = [e for e in world.requests(since, prefix="/api/auth/")
                if e["headers"].get("user-agent") == USER_AGENT and e["path"] != "/api/auth/desktop/exchange"]
    check(not from_app, f"the window itself requested {[e['path'] for e in from_app]}")


def expect_exchange(world, since, challenge):
    post = world.wait_request(since=since, path="/api/auth/desktop/exchange", method="POST", timeout=60)
    body = json.loads(post["body"])
    check(list(body) == ["code", "verifier"], f"exchange body members {list(body)}")
    check(re.fullmatch(r"[A-Za-z0-9_-]{43}", body["verifier"]), f"verifier {body['verifier']!r}")
    check(post["headers"].get("content-type", "").startswith("application/json"),
          f"content-type {post['headers'].get('content-type')!r}")
    check(post["headers"].get("user-agent") == USER_AGENT, "the exchange did not come from the window")
    if challenge is not None:
        check(service.s256(body["verifier"]) == challenge, "the posted verifier does not match the challenge")
    return post


def full_road_google(world):
    harness.start_app(world)
    world.set_browser_mode(sign_in="follow")
    world.control(sign_in_result="code")
    show(world, SERVICE + "/app/sign-in")
    since = time.monotonic()
    world.go(SERVICE + "/api/auth/google?next=%2Fforms")

    route, challenge, _ = start_url(world, since)
    check(route == "/api/auth/google", f"route {route}")
    seen = world.wait_request(since=since, prefix="/api/auth/google?")
    check(seen.get("challenge") == challenge, "the service saw another challenge")
    post = expect_exchange(world, since, challenge)
    check(json.loads(post["body"])["code"] == seen["code"], "the posted code is not the one the service issued")
    check(post.get("verdict") == "ok", f"the service refused the exchange: {post.get('verdict')}")

    forms = world.wait_request(since=post["mono"], path="/app/forms")
    check(f"session={post['session']}" in forms["headers"].get("cookie", ""),
          f"/app/forms came without the session cookie: {forms['headers'].get('cookie')!r}")
    world.wait_loaded(SERVICE + "/app/forms", since)
    no_app_request_for_sign_in_routes(world, since)
    check(len(world.handled(since, "browser")) == 1, "the browser was opened more than once")
    harness.expect_one_window(world)


# (provider route, what the service answers in the browser, the error page the window shows)
ERRORS = [
    ("/api/auth/apple/start", "error:apple-email", "/app/sign-in?error=apple-email"),
    ("/api/auth/google", "error:unverified", "/app/sign-in?error=unverified"),
    ("/api/auth/apple/start", "error:access_denied", "/app/sign-in?error=apple"),
    ("/api/auth/google", "error:Apple", "/app/sign-in?error=google"),
]


def error_callbacks(world):
    world.set_browser_mode(sign_in="follow")
    failures = []
    for route, answer, landing in ERRORS:
        try:
            world.control(sign_in_result=answer)
            show(world, SERVICE + "/app")
            since = time.monotonic()
            world.go(SERVICE + route + "?next=%2Fforms")
            world.wait_request(since=since, path=landing, timeout=60)
            world.wait_loaded(SERVICE + landing, since)
            check(not world.requests(since, path="/api/auth/desktop/exchange"), "an exchange was posted")
        except harness.Failure as e:
            failures.append(f"{answer}: {e}")
    world.control(sign_in_result="code")
    check(not failures, "\n  " + "\n  ".join(failures))


def code_without_pending_sign_in(world):
    show(world, SERVICE + "/app")
    since = time.monotonic()
    result = world.gio_open("tavelle-mac://auth?code=stray")
    check(result.returncode == 0, f"gio open failed with {result.returncode}")
    world.wait_request(since=since, path="/app/sign-in?error=google", timeout=60)
    world.wait_loaded(SERVICE + "/app/sign-in?error=google", since)
    time.sleep(1)
    check(not world.requests(since, path="/api/auth/desktop/exchange"), "an exchange was posted")
    harness.expect_one_window(world)


def code_of_an_earlier_sign_in_is_refused(world):
    # Two sign-ins started in a row; the first one's code comes back, with the second's verifier.
    world.set_browser_mode(sign_in="log")
    show(world, SERVICE + "/app")
    since = time.monotonic()
    world.go(SERVICE + "/api/auth/google?next=%2Fforms")
    _, first_challenge, first_url = start_url(world, since)
    second_since = time.monotonic()
    world.go(SERVICE + "/api/auth/apple/start")
    route, _, _ = start_url(world, second_since)
    check(route == "/api/auth/apple/start", f"second route {route}")

    status, location = fake_handler.follow_sign_in(first_url)
    check(status == 302 and location.startswith("tavelle-mac://auth?code="), f"service answered {status} {location}")
    world.gio_open(location)
    post = expect_exchange(world, since, None)
    check(post.get("verdict") == "challenge-mismatch", f"verdict {post.get('verdict')}")
    world.wait_request(since=post["mono"], path="/app/sign-in?error=apple", timeout=60)
    world.wait_loaded(SERVICE + "/app/sign-in?error=apple", since)
    check(not world.requests(since, path="/app/forms"), "the failed sign-in still went to /app/forms")


def callback_while_on_an_embed_page(world):
    world.set_browser_mode(sign_in="follow")
    world.control(sign_in_result="code")
    show(world, "https://www.youtube.com/embed/e2e")
    since = time.monotonic()
    world.go(SERVICE + "/api/auth/google?next=%2Fresponses")
    _, challenge, _ = start_url(world, since)
    sign_in = world.wait_request(since=since, path="/app/sign-in", timeout=60)
    post = expect_exchange(world, since, challenge)
    check(post.get("verdict") == "ok", f"verdict {post.get('verdict')}")
    check(sign_in["mono"] < post["mono"], "the exchange ran before the window reached the sign-in page")
    landing = world.wait_request(since=post["mono"], path="/app/responses")
    check(f"session={post['session']}" in landing["headers"].get("cookie", ""), "no session cookie on /app/responses")
    world.wait_loaded(SERVICE + "/app/responses", since)
    harness.expect_one_window(world)


def callback_brings_the_hidden_window_back(world):
    win = world.app_window()
    show(world, SERVICE + "/app")
    world.key(win, "alt+F4")
    wait_until(lambda: not (world.window_info(win["id"]) or {}).get("mapped", True), 30, "the window to hide")
    since = time.monotonic()
    world.gio_open("tavelle-mac://auth?error=unverified")
    world.wait_loaded(SERVICE + "/app/sign-in?error=unverified", since, timeout=60)
    shown = world.app_window()
    check(shown["id"] == win["id"], "the callback made a new window")
    harness.expect_one_window(world)


def callback_starts_the_app(world):
    # The app is not running: the desktop starts it with the callback, and nothing is pending.
    world.quit_all()
    since = time.monotonic()
    result = world.gio_open("tavelle-mac://auth?code=cold")
    check(result.returncode == 0, f"gio open failed with {result.returncode}")
    world.wait_request(since=since, path="/app/sign-in?error=google", timeout=120)
    check(not world.requests(since, path="/api/auth/desktop/exchange"), "an exchange was posted")
    world.app_window()


if __name__ == "__main__":
    harness.main([
        full_road_google,
        error_callbacks,
        code_without_pending_sign_in,
        code_of_an_earlier_sign_in_is_refused,
        callback_while_on_an_embed_page,
        callback_brings_the_hidden_window_back,
        callback_starts_the_app,
    ])
