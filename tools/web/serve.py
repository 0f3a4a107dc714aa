#!/usr/bin/env python3
"""Serves the browser build (build/web/) so that a phone on the same network
can play it.

  tools/web/serve.py [--dir build/web] [--https-port 8443] [--http-port 8080]

- HTTPS on every address, with a certificate this script makes itself the
  first time (kept in the web cache, ~/.cache/kerbside/web/certificate/);
  phones hand motion events only to secure pages, so tilt steering needs it.
  The phone's browser warns about the certificate once: it is this machine's
  own, not one signed by an authority.
- Plain HTTP on localhost only, for this machine's own browser.
- Prints the addresses to open, then serves until stopped (Ctrl-C).
- --http-only PORT (for tests) serves only localhost over HTTP on PORT (0
  picks a free one) and prints "serving http://127.0.0.1:PORT/".
"""

import argparse
import functools
import http.server
import ipaddress
import os
import pathlib
import socket
import ssl
import subprocess
import sys
import threading

TYPES = {".wasm": "application/wasm", ".data": "application/octet-stream", ".js": "text/javascript",
         ".html": "text/html; charset=utf-8"}


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, **TYPES}

    def end_headers(self):
        # The page is rebuilt often: the browser asks again instead of trusting its cache.
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def log_message(self, format, *args):
        if os.environ.get("KB_SERVE_QUIET") != "1":
            super().log_message(format, *args)


def server(folder, address, port):
    handler = functools.partial(Handler, directory=str(folder))
    family = socket.AF_INET6 if ":" in address else socket.AF_INET

    class Server(http.server.ThreadingHTTPServer):
        address_family = family
        allow_reuse_address = True
        daemon_threads = True

        def server_bind(self):
            if family == socket.AF_INET6:
                self.socket.setsockopt(socket.IPPROTO_IPV6, socket.IPV6_V6ONLY, 0)
            super().server_bind()

    return Server((address, port), handler)


def local_addresses():
    """The machine's own IPv4 addresses other than loopback, as a phone on the
    same network would reach it."""
    found = set()
    try:
        out = subprocess.run(["hostname", "-I"], capture_output=True, text=True, timeout=5).stdout
        found.update(a for a in out.split() if "." in a)
    except (OSError, subprocess.SubprocessError):
        pass
    try:
        found.update(info[4][0] for info in socket.getaddrinfo(socket.gethostname(), None, socket.AF_INET))
    except OSError:
        pass
    return sorted(a for a in found if not ipaddress.ip_address(a).is_loopback)


def certificate(cache, addresses):
    """A self-signed certificate naming localhost and this machine's
    addresses; made again when an address is new."""
    cache.mkdir(parents=True, exist_ok=True)
    cert, key, names = cache / "cert.pem", cache / "key.pem", cache / "names.txt"
    wanted = ["DNS:localhost", "IP:127.0.0.1"] + ["IP:" + a for a in addresses]
    have = names.read_text().split(",") if names.exists() else []
    if cert.exists() and key.exists() and set(wanted) <= set(have):
        return cert, key
    subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "825",
                    "-subj", "/CN=Kerbside on this machine", "-addext", "subjectAltName=" + ",".join(wanted),
                    "-keyout", str(key), "-out", str(cert)], check=True, capture_output=True)
    key.chmod(0o600)
    names.write_text(",".join(wanted))
    return cert, key


def main():
    parser = argparse.ArgumentParser(description="Serve the browser build.")
    root = pathlib.Path(__file__).resolve().parents[2]
    parser.add_argument("--dir", default=str(root / "build" / "web"))
    parser.add_argument("--https-port", type=int, default=8443)
    parser.add_argument("--http-port", type=int, default=8080)
    parser.add_argument("--http-only", type=int, metavar="PORT")
    args = parser.parse_args()
    folder = pathlib.Path(args.dir)
    if not (folder / "index.html").is_file():
        print(f"serve.py: {folder}/index.html is not there: run make web first", file=sys.stderr)
        return 2

    if args.http_only is not None:
        plain = server(folder, "127.0.0.1", args.http_only)
        print(f"serving http://127.0.0.1:{plain.server_address[1]}/", flush=True)
        plain.serve_forever()
        return 0

    cache = pathlib.Path(os.environ.get("KB_WEB_CACHE") or
                         pathlib.Path(os.environ.get("XDG_CACHE_HOME") or pathlib.Path.home() / ".cache")
                         / "kerbside" / "web") / "certificate"
    addresses = local_addresses()
    cert, key = certificate(cache, addresses)
    secure = server(folder, "::", args.https_port)
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(cert, key)
    secure.socket = context.wrap_socket(secure.socket, server_side=True)
    plain = server(folder, "127.0.0.1", args.http_port)

    print("Kerbside is served from", folder)
    print(f"  on this machine:   http://localhost:{args.http_port}/")
    print(f"                     https://localhost:{args.https_port}/")
    for address in addresses:
        print(f"  on a phone nearby: https://{address}:{args.https_port}/")
    print("The phone's browser warns once about this machine's own certificate: accept it to play.")
    print("Ctrl-C stops.", flush=True)
    threading.Thread(target=plain.serve_forever, daemon=True).start()
    try:
        secure.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
