"""The inputs of long-lists-and-sums, read here in the Wexa syntax."""
import os

exec(open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "long-lists-and-sums", "generate.py")).read())
