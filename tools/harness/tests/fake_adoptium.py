#!/usr/bin/env python3
"""A stand-in for the Adoptium API on 127.0.0.1: the latest-release listing of any major and
its JRE package, a .tar.gz whose bin/java prints that major's version. The package of 21 is as
big as a real runtime's (a lib/modules of 48 MiB that gzip cannot shrink). Majors listed after
the port file are answered 404; one listed as "stall:N" has its package stall halfway, the rest
held back until the client goes. Writes the port it listens on to the file given first."""
import functools
import hashlib
import io
import os
import json
import re
import select
import sys
import tarfile
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
from urllib.parse import parse_qs, urlparse


MODULES_SIZE = 48 * 1024 * 1024


# Made once per major: the gzip header holds the time, and the listing's digest must match.
@functools.lru_cache(maxsize=None)
def package(major):
    top = f"jdk-{major}.0.1+12-jre"
    script = f"#!/bin/sh\necho 'openjdk version \"{major}.0.1\" 2024-10-15' >&2\n".encode()
    files = [(f"{top}/bin/java", script, 0o755)]
    if major == "21":
        files.append((f"{top}/lib/modules", os.urandom(MODULES_SIZE), 0o644))
    out = io.BytesIO()
    with tarfile.open(fileobj=out, mode="w:gz", compresslevel=1) as tar:
        for name, data, mode in files:
            info = tarfile.TarInfo(name)
            info.size = len(data)
            info.mode = mode
            tar.addfile(info, io.BytesIO(data))
    return out.getvalue()


class Handler(BaseHTTPRequestHandler):
    missing = set()
    stalled = set()

    def answer(self, status, body=b"", kind="application/json"):
        self.send_response(status)
        self.send_header("Content-Type", kind)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def do_GET(self):
        url = urlparse(self.path)
        listing = re.fullmatch(r"/v3/assets/latest/(\d+)/hotspot", url.path)
        download = re.fullmatch(r"/download/(\d+)\.tar\.gz", url.path)
        if listing and listing.group(1) not in self.missing:
            major = listing.group(1)
            query = parse_qs(url.query)
            data = package(major)
            port = self.server.server_address[1]
            release = {"release_name": f"jdk-{major}.0.1+12", "binary": {
                "architecture": query["architecture"][0], "os": query["os"][0],
                "image_type": query["image_type"][0], "package": {
                    "name": f"OpenJDK{major}U-jre.tar.gz",
                    "link": f"http://127.0.0.1:{port}/download/{major}.tar.gz",
                    "size": len(data), "checksum": hashlib.sha256(data).hexdigest()}}}
            self.answer(200, json.dumps([release]).encode())
        elif download and download.group(1) in self.stalled:
            data = package(download.group(1))
            self.send_response(200)
            self.send_header("Content-Type", "application/gzip")
            self.send_header("Content-Length", str(len(data)))
            self.end_headers()
            self.wfile.write(data[: len(data) // 2])
            self.wfile.flush()
            # Nothing more until the client closes its end (or five minutes pass).
            for _ in range(1500):
                if select.select([self.connection], [], [], 0.2)[0] and not self.connection.recv(1):
                    break
            self.close_connection = True
        elif download:
            self.answer(200, package(download.group(1)), "application/gzip")
        else:
            self.answer(404)

    def log_message(self, *args):
        pass


def main():
    Handler.missing = {a for a in sys.argv[2:] if not a.startswith("stall:")}
    Handler.stalled = {a[len("stall:"):] for a in sys.argv[2:] if a.startswith("stall:")}
    server = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    with open(sys.argv[1] + ".tmp", "w") as f:
        f.write(str(server.server_address[1]))
    # Renamed into place so the test never reads half a number.
    os.rename(sys.argv[1] + ".tmp", sys.argv[1])
    server.serve_forever()


if __name__ == "__main__":
    main()
