#!/usr/bin/python3
"""An anonymous, read-only FTP server on 127.0.0.1 for tests that fetch
documents (needs python3-pyftpdlib, which Debian installs for /usr/bin/python3).

usage: ftp_server.py DIR

Listens on a free port, prints it on the first line of standard output and
serves DIR until it is killed.
"""
import logging, sys
from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer

logging.disable(logging.CRITICAL)
authorizer = DummyAuthorizer()
authorizer.add_anonymous(sys.argv[1] if len(sys.argv) > 1 else ".")
FTPHandler.authorizer = authorizer
FTPHandler.passive_ports = None
server = FTPServer(("127.0.0.1", 0), FTPHandler)
print(server.address[1], flush=True)
server.serve_forever()
