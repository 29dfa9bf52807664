#!/usr/bin/env python3
"""A small HTTP server on 127.0.0.1 for tests that fetch documents.

usage: canned_http.py DIR

Listens on a free port, prints it on the first line of standard output and
answers until it is killed. For a request of /P it sends, in this order:
  DIR/P.raw      its bytes exactly, status line and header included
  DIR/P          "HTTP/1.0 200 OK" with a Content-Length header, then the file
  /stall         nothing: the connection stays open and silent
  /endless       a 200 header, then data without end
  /reset         a 200 header announcing 1000 bytes, part of the body, then
                 a reset of the connection
  /echo...       a 200 header, then the request exactly as it arrived
  anything else  "HTTP/1.0 404 Not Found" with a short page
Paths never leave DIR.
"""
import os, socket, socketserver, struct, sys, time

ROOT = os.path.realpath(sys.argv[1] if len(sys.argv) > 1 else ".")


def canned(path):
    rel = path.split("?", 1)[0].lstrip("/")
    full = os.path.realpath(os.path.join(ROOT, rel))
    if full != ROOT and not full.startswith(ROOT + os.sep):
        return None, None
    if os.path.isfile(full + ".raw"):
        return full + ".raw", True
    if os.path.isfile(full):
        return full, False
    return None, None


class Handler(socketserver.BaseRequestHandler):
    def handle(self):
        sock = self.request
        request = b""
        while b"\r\n\r\n" not in request and b"\n\n" not in request:
            chunk = sock.recv(4096)
            if not chunk:
                return
            request += chunk
        line = request.split(b"\r\n", 1)[0].decode("latin-1").split()
        path = line[1] if len(line) > 1 else "/"
        try:
            if path == "/stall":
                time.sleep(120)
            elif path == "/endless":
                sock.sendall(b"HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n\r\n")
                block = b"x" * 65536
                while True:
                    sock.sendall(block)
            elif path == "/reset":
                sock.sendall(b"HTTP/1.0 200 OK\r\nContent-Length: 1000\r\n\r\n<r>only part")
                time.sleep(0.5)
                # Closing with a zero linger time sends a reset, not an end.
                sock.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
                sock.close()
            elif path.startswith("/echo"):
                sock.sendall(b"HTTP/1.0 200 OK\r\n\r\n" + request)
            else:
                name, raw = canned(path)
                if name is None:
                    sock.sendall(b"HTTP/1.0 404 Not Found\r\nContent-Type: text/html\r\n\r\n"
                                 b"<html><body>not found</body></html>\n")
                else:
                    data = open(name, "rb").read()
                    if not raw:
                        data = (b"HTTP/1.0 200 OK\r\nContent-Length: %d\r\n\r\n" % len(data)) + data
                    sock.sendall(data)
        except (BrokenPipeError, ConnectionResetError):
            pass


class Server(socketserver.ThreadingTCPServer):
    daemon_threads = True
    allow_reuse_address = True


if __name__ == "__main__":
    with Server(("127.0.0.1", 0), Handler) as server:
        print(server.server_address[1], flush=True)
        server.serve_forever()
