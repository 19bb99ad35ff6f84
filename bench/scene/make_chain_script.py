#!/usr/bin/env python3
"""Writes chain.txt, the script of the endless-chain scene, by playing it with the game binary.

Each round replays the script so far with a dump at its end, reads the board from the trace,
drags the highest equal pair it finds (merges build up to the top level, whose merge explodes
the board) and taps the well to refill the emptied cells. The scene is a pure function of the
seed and the script, so the committed script replays the same chains every time.

usage: bench/scene/make_chain_script.py GAME_BINARY [GAME_SECONDS]
"""
import json
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
SEED = "7"
CLOCK = "2026-12-23T10:00:00Z"
FILL_SECONDS = 10.0      # the well fills the 9 x 10 board at one slime every 0.1 s
ROUND_SECONDS = 2.0      # a merge's chain, then the refill of its cell
EXPLOSION_SECONDS = 8.0  # the giant slime leaves the board 6 s after its merge


def play(binary, data_dir, lines, until, work):
    script = os.path.join(work, "run.txt")
    trace = os.path.join(work, "run.jsonl")
    with open(script, "w") as out:
        out.write("\n".join(lines + [f"{until:.2f} dump", f"{until + 0.05:.2f} quit"]) + "\n")
    profile = os.path.join(work, "profile")
    shutil.rmtree(profile, ignore_errors=True)
    subprocess.run([binary, "--headless", "--level", "1", "--seed", SEED, "--clock", CLOCK,
                    "--ads", "nofill", "--profile-dir", profile, "--data-dir", data_dir,
                    "--script", script, "--trace", trace],
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    dump = None
    with open(trace) as lines_in:
        for line in lines_in:
            record = json.loads(line)
            if "dump" in record:
                dump = record["dump"]
    return dump


def best_pair(cells):
    by_piece = {}
    for cell in cells:
        piece = cell["piece"]
        if piece:
            by_piece.setdefault(piece, []).append((cell["x"], cell["z"]))
    pairs = []
    for piece, where in by_piece.items():
        if len(where) >= 2:
            level = int(piece.rsplit("_", 1)[1])
            pairs.append((level, piece, where[0], where[1]))
    pairs.sort(key=lambda p: (-p[0], p[1]))
    return pairs[0] if pairs else None


def main():
    binary = sys.argv[1]
    total = float(sys.argv[2]) if len(sys.argv) > 2 else 300.0
    work = tempfile.mkdtemp(prefix="slimewell-chain-")
    data_dir = os.path.join(work, "data")
    shutil.copytree(os.path.join(HERE, "Levels"), os.path.join(data_dir, "Levels"))
    shutil.copy(os.path.join(ROOT, "data", "GridConfig.json"), data_dir)
    lines = ["0.5 tap-well"]
    t = 0.5 + FILL_SECONDS
    merges = explosions = 0
    while t < total:
        dump = play(binary, data_dir, lines, t, work)
        pair = best_pair(dump["cells"]) if dump else None
        if pair is None:
            lines.append(f"{t:.2f} tap-well")
            t += ROUND_SECONDS
            continue
        level, piece, a, b = pair
        lines.append(f"{t:.2f} drag {a[0]} {a[1]} {b[0]} {b[1]}   # {piece}")
        merges += 1
        wait = ROUND_SECONDS
        if level >= 5:
            explosions += 1
            wait = EXPLOSION_SECONDS
        lines.append(f"{t + wait - 1.0:.2f} tap-well")
        t += wait
        print(f"\r  {t:6.1f} / {total:.0f} game s, {merges} merges, {explosions} top-level",
              end="", file=sys.stderr, flush=True)
    print(file=sys.stderr)
    lines.append(f"{t:.2f} quit")
    header = [
        "# The endless-chain scene: a 9 x 10 board, summons without end, seed 7, clock",
        f"# {CLOCK}. Written by make_chain_script.py: each drag merges the highest equal pair",
        "# on the board, then the well refills the emptied cells.",
    ]
    with open(os.path.join(HERE, "chain.txt"), "w") as out:
        out.write("\n".join(header + lines) + "\n")
    shutil.rmtree(work)


if __name__ == "__main__":
    main()
