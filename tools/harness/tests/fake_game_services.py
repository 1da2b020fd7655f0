#!/usr/bin/env python3
"""A stand-in for the game services' profile, skin and cape endpoints, a texture host and the
sign-in services that renew a session (Microsoft token endpoint, Xbox Live user authentication,
XSTS, game-services login) on 127.0.0.1. Every request is appended to the log file as one JSON
line (method, path, the bearer token, content type, body as Latin-1 text); the game token that
the login hands out is logged as "renewed". The script file, read again for every request, may
list tokens to refuse per path ({"refuse": {"/minecraft/profile": ["access-1"]}, "status": 401}),
refuse every refresh token ({"reject_refresh": true}) and replace the profile reply
({"profile": {...}}); TEXTURE in a profile text stands for this server's texture address.
Usage: PORT_FILE LOG_FILE SCRIPT_FILE."""
import base64
import json
import os
import sys
import threading
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

TEXTURE = b"\x89PNG\r\n\x1a\nfake-skin-texture"
SERVICE_PATHS = ("/minecraft/profile", "/minecraft/profile/skins", "/minecraft/profile/capes/active")
lock = threading.Lock()


def segment(value):
    return base64.urlsafe_b64encode(json.dumps(value).encode()).rstrip(b"=").decode()


# The game access token of a renewal: unsigned claims with an xuid, valid until 2100.
RENEWED = f'{segment({"alg": "none"})}.{segment({"xuid": "2535400000000001", "exp": 4102444800})}.sig'
XBL_REPLY = {"DisplayClaims": {"xui": [{"uhs": "uhs-1"}]}, "IssueInstant": "2024-01-01T00:00:00Z",
             "NotAfter": "2099-01-01T00:00:00Z"}


def default_profile():
    return {"id": "0f8fad5bd9cb469fa16570867728950e", "name": "Steve", "profileActions": {},
            "skins": [{"id": "s1", "state": "INACTIVE", "url": "http://textures.example/old", "variant": "CLASSIC"},
                      {"id": "s2", "state": "ACTIVE", "url": "TEXTURE", "variant": "SLIM"}],
            "capes": [{"id": "c1", "state": "INACTIVE", "url": "http://textures.example/c1", "alias": "Migrator"},
                      {"id": "c2", "state": "ACTIVE", "url": "https://textures.example/c2", "alias": ""}]}


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    log_file = script_file = ""

    def script(self):
        try:
            with open(self.script_file) as f:
                return json.load(f)
        except (OSError, ValueError):
            return {}

    def answer(self, status, body=b"", kind="application/json"):
        self.send_response(status)
        self.send_header("Content-Type", kind)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def handle_any(self):
        length = int(self.headers.get("Content-Length") or 0)
        body = self.rfile.read(length) if length else b""
        auth = self.headers.get("Authorization")
        token = auth[len("Bearer "):] if auth and auth.startswith("Bearer ") else auth
        token = "renewed" if token == RENEWED else token
        entry = {"method": self.command, "path": self.path, "token": token,
                 "type": self.headers.get("Content-Type"), "agent": self.headers.get("User-Agent"),
                 "body": body.decode("latin-1")}
        with lock, open(self.log_file, "a") as f:
            f.write(json.dumps(entry) + "\n")
        script = self.script()
        if self.path in SERVICE_PATHS and token in script.get("refuse", {}).get(self.path, []):
            self.answer(script.get("status", 401), b'{"error":"UNAUTHORIZED"}')
        elif self.path == "/consumers/oauth2/v2.0/token" and self.command == "POST":
            if script.get("reject_refresh"):
                self.answer(400, json.dumps({"error": "invalid_grant", "error_description": "AADSTS70000: expired",
                                             "trace_id": "t", "correlation_id": "c"}).encode())
            else:
                self.answer(200, json.dumps({"token_type": "Bearer", "scope": "XboxLive.signin", "expires_in": 3600,
                                             "access_token": "ms-access-2", "refresh_token": "refresh-2"}).encode())
        elif self.path == "/user/authenticate" and self.command == "POST":
            self.answer(200, json.dumps(dict(XBL_REPLY, Token="xbl-1")).encode())
        elif self.path == "/xsts/authorize" and self.command == "POST":
            self.answer(200, json.dumps(dict(XBL_REPLY, Token="xsts-1")).encode())
        elif self.path == "/authentication/login_with_xbox" and self.command == "POST":
            self.answer(200, json.dumps({"username": "u", "access_token": RENEWED, "token_type": "Bearer",
                                         "expires_in": 86400}).encode())
        elif self.path == "/textures/skin.png" and self.command == "GET":
            self.answer(200, TEXTURE, "image/png")
        elif self.path == "/minecraft/profile" and self.command == "GET":
            texture = f"HTTP://127.0.0.1:{self.server.server_address[1]}/textures/skin.png"
            text = json.dumps(script.get("profile", default_profile())).replace("TEXTURE", texture)
            self.answer(200, text.encode())
        elif self.path in SERVICE_PATHS[1:] and self.command in ("POST", "PUT", "DELETE"):
            self.answer(200, b"{}")
        else:
            self.answer(404)

    do_GET = do_POST = do_PUT = do_DELETE = handle_any

    def log_message(self, *args):
        pass


def main():
    Handler.log_file, Handler.script_file = sys.argv[2], sys.argv[3]
    server = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    with open(sys.argv[1] + ".tmp", "w") as f:
        f.write(str(server.server_address[1]))
    # Renamed into place so the test never reads half a number.
    os.rename(sys.argv[1] + ".tmp", sys.argv[1])
    server.serve_forever()


if __name__ == "__main__":
    main()
