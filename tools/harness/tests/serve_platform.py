#!/usr/bin/env python3
"""A fake mod platform on 127.0.0.1: serves the files of a folder by path (the query is not
looked at; 404 for anything else) and logs each request as one line, the path with its query
and then the x-api-key header or "-". Arguments: the folder, the port file, the log file."""
import os
import sys
from http.server import BaseHTTPRequestHandler

sys.dont_write_bytecode = True  # no cache folder in the source tree
from serve_fixtures import serve  # noqa: E402


def handler(folder, log):
    class Handler(BaseHTTPRequestHandler):
        def log_message(self, *args):
            pass

        def do_GET(self):
            with open(log, "a") as f:
                f.write(f"{self.path} {self.headers.get('x-api-key', '-')}\n")
            path = os.path.normpath(os.path.join(folder, self.path.split("?")[0].lstrip("/")))
            if not path.startswith(folder) or not os.path.isfile(path):
                self.send_response(404)
                self.send_header("Content-Length", "0")
                self.end_headers()
                return
            with open(path, "rb") as f:
                body = f.read()
            self.send_response(200)
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body)

    return Handler


def main():
    folder, port_file, log = os.path.abspath(sys.argv[1]), sys.argv[2], sys.argv[3]
    serve(handler(folder, log), port_file)


if __name__ == "__main__":
    main()
