#!/usr/bin/env python3
"""The kill harness: the release game is killed with SIGKILL at random moments of scripted
headless sessions on one profile, and after every kill the profile must open as it was left.

A session starts the game on the profile and presses the real buttons: settings switches, a life
bought with coins, a level started and then won (the merge onto its one dry cell), given up
through the flag or given up through the home button's question. The script dumps the game's
state into the trace after every action; the trace is flushed line by line, and a setter stores
its value before it returns, so every value a complete dump shows was committed before the kill.

After each kill the harness reads a copy of the profile with SQLite and checks that it
- opens (integrity check, the game's table and row kinds), and that nothing was moved aside,
- holds no value outside its range,
- holds every value committed before the kill: each key as the last complete dump before the
  kill had it, or as the next dump has it (the kill came after its write). Coins and lives come
  from the dumps of the killed run itself; the other keys (level, settings, stars) from replays
  of the same session on a copy of the profile as it was before it, stopped at those two dumps
  (a run is a pure function of its seed, profile, clock and script; the replay's trace must
  repeat the killed run's lines to show it).
The next session is the restart: its first dump must show the coins and level the profile holds,
and no run may log a store that could not be read or written.

Usage: durability.py [--kills N] [--seed S] [--game BINARY] [--work DIR]
Exit status 0 when every kill held, 1 on any failure (the seed and the failing kill's files are
printed), 2 for a bad command line or a game that cannot be run.
"""

import argparse
import json
import os
import random
import re
import shutil
import signal
import sqlite3
import subprocess
import sys
import tempfile
import time
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

REPO = Path(__file__).resolve().parent.parent
DEFAULT_GAME = REPO / "build" / "release" / "src" / "app" / "slimewell"
STORE = "preferences.db"

# The calendar of the first session; each later one starts a minute on, so that no session sees
# its clock turned back from a stamp an earlier one stored.
BASE_CLOCK = 1798020000  # 2026-12-23T10:00:00Z in seconds since 1970
CLOCK_STEP = 60

# The profile the harness starts from: the first lesson done, coins enough for a few lives.
START_COINS = 100000
LIFE_PRICE = 500
MAX_LIFE = 5

# The board every level of the harness plays: one row of five cells, one of them dry. Five
# level-1 slimes of four kinds always hold a pair; the merge onto the dry one wins.
BOARD_WIDTH = 5

SWITCHES = ["btnSound", "btnMusic", "btnVibrate", "btnHints", "btnReducedMotion"]

# What a value of each key may be. Keys the game stores as text are listed apart.
INT_RANGES = {
    "Coin": (0, 10**9),
    "CurrentLevel": (1, 100000),
    "CurrentLife": (0, MAX_LIFE),
    "SoundState": (0, 1),
    "MusicState": (0, 1),
    "VibrateState": (0, 1),
    "HintState": (0, 1),
    "ReducedMotion": (0, 1),
    "LTSR": (0, 1800),
    "TotalStars": (0, 10**6),
}
ALLOWED_INTS = {"DoTut01": {-1, 1}}
STARS_KEY = re.compile(r"Stars\d+$")
TEXT_KEYS = {"SysTime", "BundleVersion"}
# Keys whose every write is not bracketed by dumps: the lives countdown stores its seconds every
# second, the time stamp is written at quitting. Only their range and form are checked.
RANGE_ONLY = {"LTSR", "SysTime"}
# Keys a dump shows; a replay's own value of them may differ from the killed run's (a replay
# quits, and quitting pays a win reward still owed).
FROM_DUMPS = {"Coin": "coins", "CurrentLife": "lives"}

TIME_FIELD = re.compile(rb'^\{"t":([0-9.]+)', re.MULTILINE)
STORE_TROUBLE = re.compile(r"Preferences: .*(not a readable store|could not|keeping preferences)")


class Failure(Exception):
    pass


WON_LINE = re.compile(r"Level (\d+) won with .*: (\d+) stars?\b")
RUNNER_ERROR = re.compile(r"^session\.txt:\d+: ")
SWITCH_KEYS = {"btnSound": "SoundState", "btnMusic": "MusicState", "btnVibrate": "VibrateState",
               "btnHints": "HintState", "btnReducedMotion": "ReducedMotion"}
SWITCH_DEFAULTS = {"ReducedMotion": 0}


def told_states(before, session, trace):
    """What the game set, as the session's actions and the trace tell it, at each dump of
    `trace` in turn: the profile before the session, each switch pressed turned over, a won
    level's next level and stars as its log line gives them, coins and lives as the dump shows
    them. Element 0 is the profile before the session."""
    state = dict(before)
    states = [dict(state)]
    script_dumps = iter(session.dump_lines)
    done_lines = 0
    for line in trace.lines:
        entry = json.loads(line)
        if "dump" in entry:
            upto = next(script_dumps)
            for _, action in session.lines[done_lines:upto]:
                switch = action.removeprefix("press PopupSettings/")
                if switch in SWITCH_KEYS:
                    key = SWITCH_KEYS[switch]
                    state[key] = 0 if state.get(key, SWITCH_DEFAULTS.get(key, 1)) == 1 else 1
            done_lines = upto + 1
            for key, field in FROM_DUMPS.items():
                state[key] = entry["dump"][field]
            states.append(dict(state))
        elif entry.get("log") == "info" and (won := WON_LINE.match(entry.get("msg", ""))):
            level, stars = int(won.group(1)), int(won.group(2))
            best = state.get(f"Stars{level}", 0)
            state["CurrentLevel"] = level + 1
            if stars > best:
                state[f"Stars{level}"] = stars
                state["TotalStars"] = state.get("TotalStars", 0) + stars - best
    return states


def stamp_seconds(text):
    """Seconds since 1970 of a SysTime stamp (UTC ticks of 100 ns since year 1 in its low 62
    bits), or None when it is not one."""
    try:
        ticks = (int(text) & (2**64 - 1)) & (2**62 - 1)
    except (TypeError, ValueError):
        return None
    return ticks / 1e7 - 62135596800


def lives_at_start(state, clock):
    """The lives the game starts the session with: a life for every 30 whole minutes since the
    stamp the profile holds."""
    lives = state.get("CurrentLife", MAX_LIFE)
    stamp = stamp_seconds(state.get("SysTime"))
    if stamp is not None:
        minutes = int((clock - stamp) / 60)
        lives += int(minutes / 30)
    return max(0, min(MAX_LIFE, lives))


def clock_text(seconds):
    return time.strftime("%Y-%m-%dT%H:%M:%SZ", time.gmtime(seconds))


def read_store(folder):
    """The profile's rows as {key: value}, read from a copy (the game's own files stay as the
    kill left them); None when there is no store file. Raises Failure when it does not open."""
    db = folder / STORE
    if not db.exists():
        return None
    with tempfile.TemporaryDirectory() as scratch:
        for suffix in ("", "-wal"):
            source = folder / (STORE + suffix)
            if source.exists():
                shutil.copyfile(source, Path(scratch) / (STORE + suffix))
        try:
            connection = sqlite3.connect(Path(scratch) / STORE)
            try:
                check = connection.execute("PRAGMA integrity_check").fetchall()
                if check != [("ok",)]:
                    raise Failure(f"the store fails its integrity check: {check}")
                rows = connection.execute(
                    "SELECT key, kind, int_value, text_value FROM preferences").fetchall()
            finally:
                connection.close()
        except sqlite3.Error as error:
            raise Failure(f"the store does not open: {error}") from error
    values = {}
    for key, kind, int_value, text_value in rows:
        if kind == 0 and isinstance(int_value, int) and text_value is None:
            values[key] = int_value
        elif kind == 1 and isinstance(text_value, str) and int_value is None:
            values[key] = text_value
        else:
            raise Failure(f"row {key!r} is malformed: kind {kind!r}, {int_value!r}, {text_value!r}")
    return values


def range_problems(values):
    problems = []
    for key, value in (values or {}).items():
        if key in TEXT_KEYS:
            if not isinstance(value, str):
                problems.append(f"{key} is not text: {value!r}")
            elif key == "SysTime" and not re.fullmatch(r"-\d+", value):
                problems.append(f"SysTime is not a local time stamp: {value!r}")
            elif key == "BundleVersion" and not value:
                problems.append("BundleVersion is empty")
            continue
        if not isinstance(value, int):
            problems.append(f"{key} is not an integer: {value!r}")
            continue
        if key in INT_RANGES:
            low, high = INT_RANGES[key]
            if not low <= value <= high:
                problems.append(f"{key} = {value} is outside {low}..{high}")
        elif key in ALLOWED_INTS and value not in ALLOWED_INTS[key]:
            problems.append(f"{key} = {value} is none of {sorted(ALLOWED_INTS[key])}")
        elif STARS_KEY.match(key) and not 0 <= value <= 3:
            problems.append(f"{key} = {value} is outside 0..3")
    return problems


def level_file(level, dry_cell):
    cells = [{"GridPosition": {"m_PosX": dry_cell, "m_PosZ": 1}, "GRID_TYPE": 3,
              "TARGET_TYPE": 0, "LevelTarget": 1}]
    return json.dumps({"LevelData": {"Level": level, "Width": BOARD_WIDTH, "Height": 1,
                                     "CreateNumber": 10, "ListMapTargetData": cells,
                                     "WinTargetData": {"ListCollectItem": []}}})


class Trace:
    """The complete lines of a run's trace (a line the kill cut short is left out)."""

    def __init__(self, path):
        text = path.read_text(encoding="utf-8", errors="replace") if path.exists() else ""
        self.lines = text.split("\n")[:-1]
        self.dumps = []  # (line index, dump object)
        self.trouble = []
        for index, line in enumerate(self.lines):
            try:
                entry = json.loads(line)
            except json.JSONDecodeError as error:
                raise Failure(f"{path.name} line {index + 1} is not JSON: {error}") from error
            if "dump" in entry:
                self.dumps.append((index, entry["dump"]))
            elif entry.get("log") == "error" and STORE_TROUBLE.search(entry.get("msg", "")):
                self.trouble.append(entry["msg"])


class Session:
    """One scripted session: its lines, the dumps that follow each action, what it does."""

    def __init__(self):
        self.lines = []  # (time, text)
        self.dump_lines = []  # index into lines of every dump
        self.time = 0.2
        self.kinds = []
        self.probe_at = None  # number of lines up to the board's fill and its dump

    def act(self, text, wait=0.3):
        self.lines.append((self.time, text))
        self.time += wait
        self.dump()

    def dump(self):
        self.lines.append((self.time, "dump"))
        self.dump_lines.append(len(self.lines) - 1)
        self.time += 0.2

    def text(self, upto=None, quit_after=False):
        chosen = self.lines if upto is None else self.lines[:upto]
        out = [f"{t:.2f} {line}" for t, line in chosen]
        if quit_after:
            out.append(f"{chosen[-1][0]:.2f} quit")
        return "\n".join(out) + "\n"


class Harness:
    def __init__(self, args):
        self.args = args
        self.rng = random.Random(args.seed)
        self.game = Path(args.game)
        self.work = Path(args.work)
        self.live = self.work / "live"
        self.profile = self.live / "profile"
        self.data = self.work / "data"
        self.session_dir = self.work / "session"
        self.kills = 0
        self.sessions = 0
        self.ran_out = 0
        self.before_open = 0
        self.keys_checked = 0
        self.kinds = {}
        self.wins = 0
        self.startup_seconds = 0.05
        self.startup_kills = 0
        self.next_expect = None  # what the next session's first dump must show

    # --- running the game ---

    def command(self, session_number, seed):
        """The game's command line; it runs in a folder of its own holding profile/ and
        session.txt, so that every path in its trace is the same whichever run it is."""
        return [str(self.game), "--headless", "--seed", str(seed), "--ads", "nofill",
                "--clock", clock_text(BASE_CLOCK + CLOCK_STEP * session_number),
                "--data-dir", str(self.data), "--profile-dir", "profile",
                "--script", "session.txt", "--trace", "trace.jsonl"]

    def run(self, folder, script_text, session_number, seed):
        (folder / "session.txt").write_text(script_text)
        started = time.monotonic()
        result = subprocess.run(self.command(session_number, seed), cwd=folder,
                                stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, check=False)
        if result.returncode != 0:
            raise Failure(f"the run in {folder} exited with {result.returncode}: "
                          f"{result.stderr.decode(errors='replace')[-400:]}")
        return Trace(folder / "trace.jsonl"), time.monotonic() - started

    def replay(self, before, session, upto, name, number, seed):
        """A run of the session up to line `upto` on a copy of the profile before it; the trace
        and the store it leaves."""
        folder = self.session_dir / name
        shutil.copytree(before, folder / "profile")
        trace, _ = self.run(folder, session.text(upto, quit_after=True), number, seed)
        if list((folder / "profile").glob(STORE + ".corrupt-*")):
            raise Failure(f"the {name} run moved the profile aside")
        return trace, read_store(folder / "profile")

    # --- setting up ---

    def write_levels(self, up_to, dry_cell=BOARD_WIDTH):
        levels = self.data / "Levels"
        levels.mkdir(parents=True, exist_ok=True)
        for level in range(1, up_to + 1):
            (levels / f"{level}.json").write_text(level_file(level, dry_cell))

    def set_up(self):
        if not os.access(self.game, os.X_OK):
            print(f"durability: no game binary at {self.game} (build the release preset)",
                  file=sys.stderr)
            sys.exit(2)
        shutil.rmtree(self.work, ignore_errors=True)
        self.session_dir.mkdir(parents=True)
        self.data.mkdir(parents=True)
        shutil.copyfile(REPO / "data" / "GridConfig.json", self.data / "GridConfig.json")
        self.write_levels(self.args.kills + 10)
        # The game makes its own store; the harness then marks the lesson done and adds coins.
        subprocess.run([str(self.game), "--headless", "--frames", "2", "--ads", "nofill",
                        "--clock", clock_text(BASE_CLOCK - CLOCK_STEP), "--data-dir",
                        str(self.data), "--profile-dir", str(self.profile)],
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
        try:
            if read_store(self.profile) is None:
                raise Failure("the game made no store")
            connection = sqlite3.connect(self.profile / STORE)
            with connection:
                for key, value in (("DoTut01", 1), ("Coin", START_COINS),
                                   ("CurrentLife", MAX_LIFE)):
                    connection.execute(
                        "INSERT OR REPLACE INTO preferences VALUES (?, 0, ?, NULL)", (key, value))
            connection.close()
        except (Failure, sqlite3.Error) as error:
            raise Failure(f"the first run left no usable profile in {self.profile}: {error}") \
                from error

    # --- one session ---

    def plan(self, state, number, seed, before):
        """The session's script, chosen from the profile's state (a probe run finds the pair of
        slimes a win merges)."""
        rng = self.rng
        session = Session()
        session.dump()  # before any action: what the game read from the profile
        coins = state.get("Coin", 100)
        lives = lives_at_start(state, BASE_CLOCK + CLOCK_STEP * number)
        for _ in range(rng.randint(0, 2)):
            if rng.random() < 0.5:
                session.kinds.append("settings")
                session.act("press btnSettings")
                for switch in rng.sample(SWITCHES, rng.randint(1, 3)):
                    session.act(f"press PopupSettings/{switch}")
                session.act("press PopupSettings/btnClose")
            elif lives < MAX_LIFE and coins >= LIFE_PRICE:
                session.kinds.append("buy-life")
                session.act("press btnPlusLife")
                session.act("press PopupBuyMoreLife/btnBuyByCoin")
                coins -= LIFE_PRICE
                lives += 1
        if lives <= 0 and coins >= LIFE_PRICE:
            session.kinds.append("buy-life")
            session.act("press btnPlusLife")
            session.act("press PopupBuyMoreLife/btnBuyByCoin")
            lives += 1
        if lives > 0:
            ending = rng.choice(["win", "win", "flag", "home"])
            session.kinds.append(ending)
            session.act("press btnStart", wait=0.5)
            session.act("tap-well", wait=2.5)
            if ending == "win":
                self.plan_win(session, state, number, seed, before)
            elif ending == "flag":
                session.act("press btnSurrender")
                session.act("press PopupAskHome/btnYes", wait=1.0)
                session.act("press PopupLose/btnHome")
            else:
                session.act("press btnHome")
                session.act("press PopupAskHome/btnYes")
        return session

    def plan_win(self, session, state, number, seed, before):
        probe, _ = self.replay(before, session, len(session.lines), "probe", number, seed)
        if not probe.dumps:
            raise Failure("the probe run left no dump")
        pieces = [cell["piece"] for cell in probe.dumps[-1][1]["cells"]]
        pair = next(((a, b) for a in range(len(pieces)) for b in range(a + 1, len(pieces))
                     if pieces[a] is not None and pieces[a] == pieces[b]), None)
        shutil.rmtree(self.session_dir / "probe")
        if pair is None:
            session.kinds[-1] = "no-pair"
            return
        source, onto = (pair if self.rng.random() < 0.5 else pair[::-1])
        level = state.get("CurrentLevel", 1)
        self.write_levels(level + 1, dry_cell=onto + 1)
        session.act(f"drag {source + 1} 1 {onto + 1} 1", wait=1.0)
        # The win popup comes a few seconds after the winning merge.
        session.time += 3.0
        session.act(self.rng.choice(["press PopupWin/btnNextLevel", "press PopupWin/btnHome"]),
                    wait=1.0)

    def attempt(self, number):
        seed = self.rng.randrange(1, 2**31)
        for leftover in self.session_dir.iterdir():
            if leftover.is_dir():
                shutil.rmtree(leftover)
            else:
                leftover.unlink()
        before = self.session_dir / "before"
        shutil.copytree(self.profile, before)
        state = read_store(before) or {}
        problems = range_problems(state)
        if problems:
            raise Failure("the profile before the session: " + "; ".join(problems))
        session = self.plan(state, number, seed, before)
        (self.live / "session.txt").write_text(session.text())
        trace_path = self.live / "trace.jsonl"
        # A kill before the game opens its trace must not leave the last session's to be read.
        trace_path.unlink(missing_ok=True)
        # Most kills come at a random game time of the session, as the trace shows it going by,
        # a random fraction of a millisecond late; some at a random moment of the start-up,
        # before the trace has its first lines.
        end = session.lines[-1][0]
        if self.rng.random() < 0.1:
            target = None
            delay = self.rng.uniform(0.0, self.startup_seconds)
        else:
            target = self.rng.uniform(0.0, end * 0.98)
            delay = self.rng.uniform(0.0, 0.001)
        process = subprocess.Popen(self.command(number, seed), cwd=self.live,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        started = time.monotonic()
        killed = self.kill_at(process, trace_path, target, delay)
        status = process.wait()
        wall = time.monotonic() - started
        if not killed:
            self.ran_out += 1
            if status != 0:
                raise Failure(f"the session ended with status {status} before its kill")
        elif target is None:
            self.startup_kills += 1

        if list(self.profile.glob(STORE + ".corrupt-*")):
            raise Failure("the profile was moved aside as unreadable")
        trace = Trace(trace_path)
        if trace.trouble:
            raise Failure("the run logged store trouble: " + "; ".join(trace.trouble))
        after = read_store(self.profile)
        if after is None:
            raise Failure("the profile's store is gone after the kill")
        problems = range_problems(after)
        if problems:
            raise Failure("after the kill: " + "; ".join(problems))

        self.check_restart(trace)
        done = len(trace.dumps)
        if done == 0 and not any("Player data:" in line for line in trace.lines):
            self.before_open += 1
        checked = self.check_committed(session, trace, state, after, before, number, seed)
        self.next_expect = after
        self.sessions += 1
        for kind in session.kinds:
            self.kinds[kind] = self.kinds.get(kind, 0) + 1
        if killed:
            self.kills += 1
        reached = TIME_FIELD.findall("\n".join(trace.lines).encode())
        at = float(reached[-1]) if reached else None
        acted = [text for t, text in session.lines if at is not None and t <= at and text != "dump"]
        return {"killed": killed, "wall": wall, "dumps": done, "of": len(session.dump_lines),
                "checked": checked, "kinds": session.kinds, "after": after, "at": at,
                "acted": acted[-1] if acted else None}

    @staticmethod
    def kill_at(process, trace_path, target, delay):
        """SIGKILL once the trace has reached game time `target` (None: at once) and `delay`
        seconds more have passed. False when the run ended first."""
        offset = 0
        pending = b""
        while target is not None and process.poll() is None:
            if trace_path.exists():
                with open(trace_path, "rb") as trace:
                    trace.seek(offset)
                    chunk = trace.read()
                offset += len(chunk)
                pending += chunk
                complete, _, pending = pending.rpartition(b"\n")
                times = TIME_FIELD.findall(complete)
                if times and float(times[-1]) >= target:
                    break
            time.sleep(0.0002)
        time.sleep(delay)
        if process.poll() is not None:
            return False
        process.send_signal(signal.SIGKILL)
        return True

    def check_restart(self, trace):
        """The session's first dump shows what the last kill left in the profile."""
        if self.next_expect is None or not trace.dumps:
            return
        first = trace.dumps[0][1]
        for key, field, default in (("Coin", "coins", 100), ("CurrentLevel", "level", 1)):
            stored = self.next_expect.get(key, default)
            if first[field] != stored:
                raise Failure(f"the restart read {field} {first[field]}, the profile holds "
                              f"{key} = {stored}")

    def check_committed(self, session, trace, state, after, before, number, seed):
        done = len(trace.dumps)
        total = len(session.dump_lines)
        # The states the kill may have left: as at the last complete dump, or at the next one.
        with ThreadPoolExecutor(max_workers=2) as pool:
            jobs = {}
            if done > 0:
                jobs["last"] = pool.submit(self.replay, before, session,
                                           session.dump_lines[done - 1] + 1, "replay-last",
                                           number, seed)
            if done < total:
                jobs["next"] = pool.submit(self.replay, before, session,
                                           session.dump_lines[done] + 1, "replay-next",
                                           number, seed)
            results = {name: job.result() for name, job in jobs.items()}
        # The fullest trace of the session up to the kill's next dump, and what the game set by
        # each of its dumps.
        if done < total:
            told_trace = results["next"][0]
            self.check_same_run(trace, told_trace, len(trace.lines))
            if len(told_trace.dumps) != done + 1:
                raise Failure(f"the replay to dump {done + 1} shows {len(told_trace.dumps)} dumps")
        else:
            told_trace = trace
        if done > 0:
            self.check_same_run(trace, results["last"][0], trace.dumps[done - 1][0] + 1)
        for name, (replay_trace, _) in results.items():
            refused = [entry for entry in replay_trace.lines if RUNNER_ERROR.search(
                json.loads(entry).get("msg", ""))]
            if refused:
                raise Failure(f"the {name} run refused an action: {refused[0][:200]}")
        told = told_states(state, session, told_trace)
        candidates = [(f"dump {done}" if done else "before the session", told[done])]
        if done < total:
            candidates.append((f"dump {done + 1}", told[done + 1]))

        # A replay stopped at the last dump and quit stores what the game set by then.
        if done > 0:
            stored = results["last"][1] or {}
            for key in sorted((set(stored) | set(told[done])) - RANGE_ONLY - {"Coin", "BundleVersion"}):
                if stored.get(key) != told[done].get(key):
                    raise Failure(f"the game set {key} = {told[done].get(key)!r} by dump {done}; "
                                  f"its store holds {stored.get(key)!r} after quitting")

        keys = set(after) | {key for _, values in candidates for key in values}
        checked = 0
        for key in sorted(keys - RANGE_ONLY - {"BundleVersion"}):
            allowed = [(what, values.get(key)) for what, values in candidates]
            found = after.get(key)
            if all(found != value for _, value in allowed):
                said = ", ".join(f"{value!r} ({what})" for what, value in allowed)
                raise Failure(f"{key} is {found!r} after the kill; the game set it to {said}")
            checked += 1
        self.keys_checked += checked
        return checked

    @staticmethod
    def check_same_run(killed, replay, upto):
        """The replay repeats the killed run's first `upto` lines: it is the same run."""
        if replay.lines[:upto] != killed.lines[:upto]:
            for index, (a, b) in enumerate(zip(killed.lines[:upto], replay.lines)):
                if a != b:
                    raise Failure(f"the replay differs from the killed run at line {index + 1}:"
                                  f"\n  killed: {a[:200]}\n  replay: {b[:200]}")
            raise Failure("the replay's trace is shorter than the killed run's")

    # --- the whole run ---

    def main(self):
        try:
            self.set_up()
        except Failure as failure:
            print(f"durability: {failure}", file=sys.stderr)
            return 1
        print(f"durability: {self.args.kills} kills, seed {self.args.seed}, game {self.game}, "
              f"profile {self.profile}", flush=True)
        started = time.monotonic()
        attempts = 0
        while self.kills < self.args.kills:
            attempts += 1
            try:
                outcome = self.attempt(attempts)
            except Failure as failure:
                print(f"\nFAILED at kill {self.kills + 1} (session {attempts}) of seed "
                      f"{self.args.seed}: {failure}", file=sys.stderr)
                print(f"  the killed run: {self.live} (its script, trace and profile)\n"
                      f"  the profile before it and the replays: {self.session_dir}\n"
                      f"  again: make durability SEED={self.args.seed}",
                      file=sys.stderr)
                return 1
            after = outcome["after"]
            values = " ".join(f"{key}={after.get(key)}" for key in
                              ("Coin", "CurrentLife", "CurrentLevel", "SoundState", "MusicState",
                               "TotalStars"))
            what = f"kill {self.kills} of {self.args.kills}" if outcome["killed"] else \
                "ran to its end before the kill"
            moment = "in the start-up" if outcome["at"] is None else \
                f"at game time {outcome['at']:.3f} s"
            last = f", last action '{outcome['acted']}'" if outcome["acted"] else ""
            print(f"{what}: {moment} ({outcome['wall'] * 1000:.0f} ms), {outcome['dumps']} of "
                  f"{outcome['of']} dumps{last} [{'+'.join(outcome['kinds']) or 'idle'}]; "
                  f"{outcome['checked']} keys hold: {values}", flush=True)
        seconds = time.monotonic() - started
        kinds = ", ".join(f"{count} {kind}" for kind, count in sorted(self.kinds.items()))
        print(f"\ndurability: {self.kills} kills, 0 failures, seed {self.args.seed}, "
              f"{seconds:.1f} s; {self.sessions} sessions ({self.ran_out} ran to their end "
              f"before the kill), {self.startup_kills} kills timed in the start-up, "
              f"{self.before_open} before the store opened, "
              f"{self.keys_checked} key checks; sessions: {kinds}")
        return 0


def parse():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--kills", type=int, default=200)
    parser.add_argument("--seed", type=int, default=None,
                        help="seeds every choice; default: drawn, and printed")
    parser.add_argument("--game", default=str(DEFAULT_GAME))
    parser.add_argument("--work", default=str(REPO / "build" / "durability"),
                        help="scratch folder, emptied at the start")
    args = parser.parse_args()
    if args.kills < 1:
        parser.error("--kills must be at least 1")
    if args.seed is None:
        args.seed = random.SystemRandom().randrange(1, 10**6)
    return args


if __name__ == "__main__":
    sys.exit(Harness(parse()).main())
