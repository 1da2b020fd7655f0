#!/usr/bin/env python3
"""Serves the files of a folder on 127.0.0.1 (404 for anything else) and writes the port it
listens on to a file. Arguments: the folder, the port file."""
import functools
import os
import sys
from http.server import SimpleHTTPRequestHandler, ThreadingHTTPServer


class Quiet(SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


def serve(handler, port_file):
    """Serves with the handler class on a free port of 127.0.0.1, written to port_file once it
    listens."""
    server = ThreadingHTTPServer(("127.0.0.1", 0), handler)
    with open(port_file + ".tmp", "w") as f:
        f.write(str(server.server_address[1]))
    os.rename(port_file + ".tmp", port_file)
    server.serve_forever()


def main():
    folder, port_file = sys.argv[1], sys.argv[2]
    serve(functools.partial(Quiet, directory=folder), port_file)


if __name__ == "__main__":
    main()
