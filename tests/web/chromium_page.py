#!/usr/bin/env python3
"""Loads a page in headless Chromium and drives it over the DevTools protocol
through a pipe (no network port, no extra Python module): prints the page's
console messages as they come, waits until one matches a pattern, then saves
a screenshot of the viewport.

Usage: chromium_page.py URL --until REGEX [--fail REGEX] [--screenshot FILE]
                        [--size WxH] [--timeout SECONDS] [--browser PROGRAM]
Prints "console: TEXT" per console message and "exception: TEXT" per uncaught
exception. Exits 0 when a console message matched --until, 1 when one matched
--fail first, on a timeout or on an uncaught exception, 2 on bad use."""
import argparse
import base64
import json
import os
import queue
import re
import shutil
import subprocess
import sys
import tempfile
import threading
import time


class Browser:
    """Headless Chromium with the DevTools protocol on file descriptors 3
    (commands in) and 4 (answers and events out), NUL-terminated JSON."""

    def __init__(self, program, size):
        self.profile = tempfile.mkdtemp(prefix='tandril-chromium-')
        to_browser_read, self.to_browser = os.pipe()
        self.from_browser, from_browser_write = os.pipe()

        def wire_pipes():
            os.dup2(to_browser_read, 3)
            os.dup2(from_browser_write, 4)

        self.log = open(os.path.join(self.profile, 'stderr.log'), 'wb')
        self.process = subprocess.Popen(
            [program, '--headless', '--no-sandbox', '--disable-gpu', '--remote-debugging-pipe',
             '--user-data-dir=' + self.profile, '--hide-scrollbars', '--window-size=%d,%d' % size,
             '--no-first-run', '--mute-audio', 'about:blank'],
            stdin=subprocess.DEVNULL, stdout=self.log, stderr=self.log, pass_fds=(3, 4), preexec_fn=wire_pipes)
        os.close(to_browser_read)
        os.close(from_browser_write)
        self.messages = queue.Queue()
        self.next_id = 0
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        buffer = b''
        while True:
            chunk = os.read(self.from_browser, 65536)
            if not chunk:
                self.messages.put(None)
                return
            buffer += chunk
            *whole, buffer = buffer.split(b'\0')
            for message in whole:
                self.messages.put(json.loads(message))

    def send(self, method, params=None, session=None):
        self.next_id += 1
        message = {'id': self.next_id, 'method': method, 'params': params or {}}
        if session:
            message['sessionId'] = session
        os.write(self.to_browser, json.dumps(message).encode() + b'\0')
        return self.next_id

    def next_message(self, deadline):
        remaining = deadline - time.monotonic()
        if remaining <= 0:
            raise TimeoutError
        try:
            message = self.messages.get(timeout=remaining)
        except queue.Empty:
            raise TimeoutError from None
        if message is None:
            raise RuntimeError('the browser closed its end of the pipe')
        return message

    def close(self):
        try:
            self.send('Browser.close')
            self.process.wait(timeout=10)
        except (OSError, subprocess.TimeoutExpired):
            self.process.kill()
            self.process.wait()
        self.log.close()
        shutil.rmtree(self.profile, ignore_errors=True)


def console_text(params):
    parts = []
    for arg in params.get('args', []):
        parts.append(str(arg['value']) if 'value' in arg else arg.get('description', arg.get('type', '?')))
    return ' '.join(parts)


def run(args):
    size = tuple(int(v) for v in args.size.split('x'))
    until = re.compile(args.until)
    failure = re.compile(args.fail) if args.fail else None
    browser = Browser(args.browser, size)
    deadline = time.monotonic() + args.timeout
    events = []
    try:
        # Commands are answered in order; events that arrive meanwhile wait.
        def call(method, params=None, session=None):
            wanted = browser.send(method, params, session)
            while True:
                message = browser.next_message(deadline)
                if message.get('id') == wanted:
                    if 'error' in message:
                        raise RuntimeError(f'{method}: {message["error"]}')
                    return message.get('result', {})
                events.append(message)

        page = next(t for t in call('Target.getTargets')['targetInfos'] if t['type'] == 'page')
        session = call('Target.attachToTarget', {'targetId': page['targetId'], 'flatten': True})['sessionId']
        call('Runtime.enable', session=session)
        call('Page.enable', session=session)
        call('Page.navigate', {'url': args.url}, session=session)
        matched = False
        while not matched:
            message = events.pop(0) if events else browser.next_message(deadline)
            method = message.get('method')
            if method == 'Runtime.consoleAPICalled':
                text = console_text(message['params'])
                print(f'console: {text}', flush=True)
                if failure and failure.search(text):
                    return 1
                matched = bool(until.search(text))
            elif method == 'Runtime.exceptionThrown':
                details = message['params']['exceptionDetails']
                text = details.get('exception', {}).get('description', details.get('text', '?'))
                print(f'exception: {text}', flush=True)
                return 1
        if args.screenshot:
            data = call('Page.captureScreenshot', {'format': 'png'}, session=session)['data']
            with open(args.screenshot, 'wb') as f:
                f.write(base64.b64decode(data))
        return 0
    except TimeoutError:
        print(f'timeout: no console message matched "{args.until}" within {args.timeout:g} s', flush=True)
        return 1
    finally:
        browser.close()


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n\n')[0])
    parser.add_argument('url')
    parser.add_argument('--until', required=True, help='regular expression a console message must match')
    parser.add_argument('--fail', help='regular expression of a console message that ends the wait as a failure')
    parser.add_argument('--screenshot', help='PNG file for the viewport once a message matched')
    parser.add_argument('--size', default='640x480', help='window size, WxH (default 640x480)')
    parser.add_argument('--timeout', type=float, default=60, help='seconds to wait in all (default 60)')
    parser.add_argument('--browser', default=shutil.which('chromium-headless-shell') or shutil.which('chromium'))
    args = parser.parse_args()
    if not args.browser:
        parser.error('no headless Chromium found (install the Debian package chromium-headless-shell)')
    if not re.fullmatch(r'\d+x\d+', args.size):
        parser.error(f'--size must be WxH, not "{args.size}"')
    sys.exit(run(args))


if __name__ == '__main__':
    main()
