"""Writes the two files the line copies of bench/micro.sh read, the same bytes on every run:
FIRST, 400,000 lines of 0 to 120 characters, short ones more often (19 MB), and SECOND, 16 lines
of 1 MiB. Letters, digits, punctuation and blanks."""
import random
import sys

rng = random.Random(19)
alphabet = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 .,;:-'()" + " " * 10
pool = "".join(rng.choices(alphabet, k=1 << 21))
with open(sys.argv[1], "w") as lines:
    for _ in range(400_000):
        length = int(121 * rng.random() ** 1.6)
        start = rng.randrange(len(pool) - length)
        lines.write(pool[start:start + length] + "\n")
with open(sys.argv[2], "w") as long_lines:
    for _ in range(16):
        start = rng.randrange(len(pool) - (1 << 20))
        long_lines.write(pool[start:start + (1 << 20)] + "\n")
