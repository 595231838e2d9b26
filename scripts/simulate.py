#!/usr/bin/env python3
"""The balance tool: plays many seeded players headless, in parallel, and sums up when each milestone came.

Each player is one `streakline --headless --profile P --seed S --milestones FILE` run. Per player it writes
the milestones and the money over time (JSON and CSV); across players a summary (median and 10th/90th
percentiles per milestone, the longest stretch with nothing new) as JSON and Markdown, and pictures (PNG):
money on a log scale, milestones on a timeline per profile, and the stretches between new things.
See docs/economy.md for what it measures and how the shipped content was tuned with it.
"""

import argparse
import concurrent.futures
import csv
import json
import math
import os
import random
import shutil
import statistics
import subprocess
import sys
import tempfile
import threading
import time

PROFILES = ["keen", "casual", "idle", "racer"]
# What counts as something new for the player: every trail, road, look and character, and the race's
# firsts (the first race, the first win). A race like the last is not new.
NEW_KINDS = {"trail", "road", "look", "character", "first race", "first win"}


def parse_args():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--binary", default="build/release/streakline", help="the program to play")
    parser.add_argument("--resources", help="play this resource folder (trail table) instead of the shipped one")
    parser.add_argument("--profiles", default="keen,casual,idle,racer", help="comma-separated: " + ", ".join(PROFILES))
    parser.add_argument("--players", type=int, default=8, help="players per profile")
    parser.add_argument("--hours", type=float, default=3.0, help="hours of play per player")
    parser.add_argument("--seed", type=int, default=1, help="the first player's seed; the others follow")
    parser.add_argument("--jobs", type=int, default=os.cpu_count(), help="processes at once (default: one per core)")
    parser.add_argument("--out", default="build/simulate", help="folder for the players' files, the summary and pictures")
    parser.add_argument("--gap-horizon", type=float, default=10.0,
                        help="hours over which the longest stretch with nothing new is measured")
    parser.add_argument("--no-pictures", action="store_true", help="skip the PNGs")
    args = parser.parse_args()
    args.profiles = [p for p in args.profiles.split(",") if p]
    for profile in args.profiles:
        if profile not in PROFILES:
            parser.error(f"unknown profile '{profile}' (known: {', '.join(PROFILES)})")
    if args.players < 1 or args.hours <= 0 or args.jobs < 1:
        parser.error("--players, --hours and --jobs must be positive")
    if not os.access(args.binary, os.X_OK):
        parser.error(f"no program at '{args.binary}' (build it, or name it with --binary)")
    return args


def scratch_folder():
    """Where the players' saves go: they are thrown away after the run, so a folder in memory where there is
    one (each save's sync then costs nothing; on a disk, many players syncing at once took a quarter of the
    run's time), else the usual temporary folder."""
    memory = "/dev/shm"
    return memory if os.path.isdir(memory) and os.access(memory, os.W_OK | os.X_OK) else None


def play(args, profile, seed, players_dir):
    name = f"{profile}-{seed}"
    milestones = os.path.join(players_dir, name + ".json")
    data = tempfile.mkdtemp(prefix="streakline-sim-", dir=scratch_folder())
    try:
        command = [args.binary, "--headless", "--seconds", str(int(args.hours * 3600)), "--profile", profile,
                   "--seed", str(seed), "--milestones", milestones, "--data-dir", data]
        if args.resources:
            command += ["--resources", args.resources]
        run = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        if run.returncode != 0:
            raise RuntimeError(f"{' '.join(command)} exited {run.returncode}: {run.stderr.strip()}")
    finally:
        shutil.rmtree(data, ignore_errors=True)
    with open(milestones) as file:
        log = json.load(file)
    log["profile"], log["seed"], log["name"] = profile, seed, name
    return log


def casual_calendar(seed, play_seconds):
    """Sessions of 5 to 15 minutes with breaks of 2 to 8 hours, drawn from the player's seed: a list of
    (play time at the session's start, calendar time at its start). The game earns nothing while closed, so
    play time is the game's own clock and the breaks only move the calendar."""
    draw = random.Random(seed)
    sessions, played, calendar = [], 0.0, 0.0
    while played < play_seconds:
        sessions.append((played, calendar))
        length = draw.uniform(5, 15) * 60
        played += length
        calendar += length + draw.uniform(2, 8) * 3600
    return sessions


def to_calendar(sessions, t):
    start_play, start_calendar = sessions[0]
    for played, calendar in sessions:
        if played > t:
            break
        start_play, start_calendar = played, calendar
    return start_calendar + (t - start_play)


def events(log):
    """The milestones with the race's firsts added, each as (time, key, kind)."""
    out, raced, won = [], False, False
    for m in log["milestones"]:
        kind, value = m["kind"], m["value"]
        out.append((m["time"], f"{kind} {value}", kind))
        if kind == "race":
            if not raced:
                raced = True
                out.append((m["time"], "first race", "first race"))
            if m.get("rank") == 1 and not won:
                won = True
                out.append((m["time"], "first win", "first win"))
    return out


def longest_gap(log, horizon):
    """The longest stretch of play with nothing new, within the horizon or the run, whichever ends first:
    (length, start)."""
    end = min(horizon, log["money"][-1][0] if log["money"] else 0.0)
    times = sorted(t for t, _, kind in events(log) if kind in NEW_KINDS and t <= end)
    best, start, last = 0.0, 0.0, 0.0
    for t in times + [end]:
        if t - last > best:
            best, start = t - last, last
        last = t
    return best, start


def write_player(log, players_dir):
    calendar = casual_calendar(log["seed"], log["money"][-1][0]) if log["profile"] == "casual" else None
    with open(os.path.join(players_dir, log["name"] + "-milestones.csv"), "w", newline="") as file:
        out = csv.writer(file)
        out.writerow(["time", "calendar_time", "kind", "value", "rank", "reward"])
        for m in log["milestones"]:
            cal = round(to_calendar(calendar, m["time"]), 3) if calendar else m["time"]
            out.writerow([m["time"], cal, m["kind"], m["value"], m.get("rank", ""), m.get("reward", "")])
    with open(os.path.join(players_dir, log["name"] + "-money.csv"), "w", newline="") as file:
        out = csv.writer(file)
        out.writerow(["time", "money"])
        out.writerows(log["money"])


def percentile(values, share):
    ordered = sorted(values)
    if len(ordered) == 1:
        return ordered[0]
    at = share * (len(ordered) - 1)
    low = math.floor(at)
    high = min(low + 1, len(ordered) - 1)
    return ordered[low] + (ordered[high] - ordered[low]) * (at - low)


def clock(seconds):
    seconds = int(round(seconds))
    return f"{seconds // 3600}:{seconds // 60 % 60:02d}:{seconds % 60:02d}"


def money_text(value):
    for unit, size in (("Q", 1e15), ("T", 1e12), ("B", 1e9), ("M", 1e6), ("K", 1e3)):
        if abs(value) >= size:
            return f"{value / size:.3g}{unit}"
    return f"{value:.0f}"


def summarise(args, logs):
    summary = {"hours": args.hours, "playersPerProfile": args.players, "gapHorizonHours": args.gap_horizon,
               "resources": args.resources or "shipped", "profiles": {}}
    for profile in args.profiles:
        group = [log for log in logs if log["profile"] == profile]
        reached, calendars = {}, {}
        for log in group:
            seen = set()
            sessions = casual_calendar(log["seed"], log["money"][-1][0]) if profile == "casual" else None
            for t, key, kind in events(log):
                if kind == "race" or key in seen:
                    continue
                seen.add(key)
                reached.setdefault(key, (kind, []))[1].append(t)
                if sessions:
                    calendars.setdefault(key, []).append(to_calendar(sessions, t))
        milestones = []
        for key, (kind, times) in sorted(reached.items(), key=lambda item: statistics.median(item[1][1])):
            milestones.append({"milestone": key, "kind": kind, "players": len(times),
                               "p10": round(percentile(times, 0.1), 1), "median": round(percentile(times, 0.5), 1),
                               "p90": round(percentile(times, 0.9), 1)})
            if key in calendars:
                milestones[-1]["calendarMedianDays"] = round(percentile(calendars[key], 0.5) / 86400, 2)
        gaps = [longest_gap(log, args.gap_horizon * 3600) for log in group]
        races = [m for log in group for m in log["milestones"] if m["kind"] == "race"]
        finals = [log["money"][-1][1] for log in group if log["money"]]
        last_new = [max((t for t, _, kind in events(log) if kind in NEW_KINDS), default=0.0) for log in group]
        summary["profiles"][profile] = {
            "players": len(group),
            "milestones": milestones,
            "longestGap": {"p10": round(percentile([g for g, _ in gaps], 0.1), 1),
                           "median": round(percentile([g for g, _ in gaps], 0.5), 1),
                           "p90": round(percentile([g for g, _ in gaps], 0.9), 1),
                           "max": round(max(g for g, _ in gaps), 1),
                           "medianStart": round(percentile([s for _, s in gaps], 0.5), 1)},
            "lastNew": {"median": round(percentile(last_new, 0.5), 1)},
            "races": {"perPlayer": len(races) / len(group),
                      "wins": sum(1 for m in races if m.get("rank") == 1) / max(len(races), 1),
                      "meanReward": statistics.fmean(m["reward"] for m in races) if races else 0},
            "finalMoney": {"p10": percentile(finals, 0.1), "median": percentile(finals, 0.5),
                           "p90": percentile(finals, 0.9)},
        }
    return summary


def markdown(summary):
    lines = [f"Players per profile: {summary['playersPerProfile']}, {summary['hours']:g} h each, "
             f"resources: {summary['resources']}. Times are hours:minutes:seconds of play "
             f"(median, with the 10th and 90th percentiles); a casual player's median calendar day, with its "
             f"breaks between sessions, follows in brackets.", ""]
    lines += ["| Profile | Last trail (median) | Trails owned | Roads met | Longest stretch with nothing new "
              "(median / p90 / max) | Races per player, wins | Final money (median) |",
              "|---|---:|---:|---:|---:|---:|---:|"]
    for profile, data in summary["profiles"].items():
        trails = [m for m in data["milestones"] if m["kind"] == "trail"]
        roads = [m for m in data["milestones"] if m["kind"] == "road"]
        last = max(trails, key=lambda m: m["median"]) if trails else None
        gap = data["longestGap"]
        lines.append(f"| {profile} | {last['milestone'] if last else '-'} at {clock(last['median']) if last else '-'} "
                     f"| {len(trails)} | {len(roads)} | {clock(gap['median'])} / {clock(gap['p90'])} / "
                     f"{clock(gap['max'])} (from {clock(gap['medianStart'])}) | "
                     f"{data['races']['perPlayer']:.0f}, {100 * data['races']['wins']:.0f} % "
                     f"| {money_text(data['finalMoney']['median'])} |")
    for profile, data in summary["profiles"].items():
        lines += ["", f"### {profile}: trails, characters, looks and the race's firsts", "",
                  "| Milestone | Players | p10 | Median | p90 |", "|---|---:|---:|---:|---:|"]
        for m in data["milestones"]:
            if m["kind"] in ("level", "road"):
                continue
            days = f" (day {m['calendarMedianDays']:.1f})" if "calendarMedianDays" in m else ""
            lines.append(f"| {m['milestone']} | {m['players']} | {clock(m['p10'])} | {clock(m['median'])}{days} "
                         f"| {clock(m['p90'])} |")
        roads = [m for m in data["milestones"] if m["kind"] == "road"]
        if roads:
            lines.append(f"| roads: {len(roads)}, the last ({roads[-1]['milestone']}) | {roads[-1]['players']} "
                         f"| {clock(roads[-1]['p10'])} | {clock(roads[-1]['median'])} | {clock(roads[-1]['p90'])} |")
    return "\n".join(lines) + "\n"


def pictures(args, logs, summary):
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt

    colours = {"keen": "#d84315", "casual": "#1565c0", "idle": "#6a1b9a", "racer": "#2e7d32"}
    hours = lambda t: t / 3600.0

    figure, axes = plt.subplots(figsize=(8, 4.5), dpi=80)
    for profile in args.profiles:
        group = [log for log in logs if log["profile"] == profile and log["money"]]
        length = min(len(log["money"]) for log in group)
        times = [hours(group[0]["money"][i][0]) for i in range(length)]
        rows = [[max(log["money"][i][1], 1) for log in group] for i in range(length)]
        axes.fill_between(times, [percentile(r, 0.1) for r in rows], [percentile(r, 0.9) for r in rows],
                          color=colours[profile], alpha=0.2, linewidth=0)
        axes.plot(times, [percentile(r, 0.5) for r in rows], color=colours[profile], label=profile)
    axes.set_yscale("log")
    for unit, size in (("K", 1e3), ("M", 1e6), ("B", 1e9), ("T", 1e12), ("Q", 1e15)):
        axes.axhline(size, color="#999999", linewidth=0.5)
        axes.text(0.01, size * 1.15, unit, color="#777777", fontsize=8, transform=axes.get_yaxis_transform())
    axes.set_xlabel("hours of play")
    axes.set_ylabel("money in hand (median, 10th-90th percentile)")
    axes.legend(loc="lower right")
    figure.tight_layout()
    figure.savefig(os.path.join(args.out, "money.png"))
    plt.close(figure)

    kinds = [("trail", "o"), ("road", "|"), ("look", "s"), ("character", "^"), ("first race", "*"),
             ("first win", "*")]
    figure, axes = plt.subplots(figsize=(8, 1 + 0.9 * len(args.profiles)), dpi=80)
    for row, profile in enumerate(args.profiles):
        for k, (kind, marker) in enumerate(kinds):
            times = [hours(m["median"]) for m in summary["profiles"][profile]["milestones"] if m["kind"] == kind]
            axes.scatter(times, [row + 0.12 * (k - 2.5)] * len(times), marker=marker, s=18,
                         color=colours[profile], label=kind if row == 0 else None,
                         alpha=0.9 if kind != "road" else 0.5)
    axes.set_yticks(range(len(args.profiles)), args.profiles)
    axes.set_xlabel("hours of play (median player)")
    axes.set_xlim(0, args.hours)
    axes.legend(loc="upper center", bbox_to_anchor=(0.5, -0.35), ncol=6, fontsize=8)
    figure.tight_layout()
    figure.savefig(os.path.join(args.out, "timeline.png"))
    plt.close(figure)

    figure, axes = plt.subplots(figsize=(8, 4), dpi=80)
    for profile in args.profiles:
        group = [log for log in logs if log["profile"] == profile]
        # The player whose longest stretch is the median one, its stretches drawn where they end.
        chosen = sorted(group, key=lambda log: longest_gap(log, args.gap_horizon * 3600)[0])[len(group) // 2]
        times = sorted({t for t, _, kind in events(chosen) if kind in NEW_KINDS})
        end = chosen["money"][-1][0]
        times.append(end)
        axes.step([hours(t) for t in times[1:]], [(b - a) / 60 for a, b in zip(times, times[1:])], where="pre",
                  color=colours[profile], label=profile)
    axes.axhline(15, color="#c62828", linestyle="--", linewidth=1)
    axes.text(0.01, 15.5, "15 min", color="#c62828", fontsize=8, transform=axes.get_yaxis_transform())
    axes.set_xlabel("hours of play")
    axes.set_ylabel("minutes since the last new thing")
    axes.legend(loc="upper left")
    figure.tight_layout()
    figure.savefig(os.path.join(args.out, "gaps.png"))
    plt.close(figure)


def main():
    args = parse_args()
    players_dir = os.path.join(args.out, "players")
    os.makedirs(players_dir, exist_ok=True)
    jobs = [(profile, args.seed + i) for profile in args.profiles for i in range(args.players)]
    logs, done, lock, started = [], 0, threading.Lock(), time.monotonic()

    def progress():
        share = done / len(jobs)
        elapsed = time.monotonic() - started
        rate = done * args.hours / elapsed if elapsed > 0 else 0.0
        bar = "#" * int(30 * share) + "." * (30 - int(30 * share))
        sys.stderr.write(f"\r[{bar}] {done}/{len(jobs)} players, {rate:.0f} player-hours/s ")
        sys.stderr.flush()

    progress()
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        futures = [pool.submit(play, args, profile, seed, players_dir) for profile, seed in jobs]
        for future in concurrent.futures.as_completed(futures):
            log = future.result()
            write_player(log, players_dir)
            with lock:
                logs.append(log)
                done += 1
                progress()
    elapsed = time.monotonic() - started
    sys.stderr.write(f"\n{len(jobs)} players, {len(jobs) * args.hours:g} player-hours in {elapsed:.1f} s "
                     f"with {args.jobs} processes\n")
    logs.sort(key=lambda log: (log["profile"], log["seed"]))
    summary = summarise(args, logs)
    summary["seconds"] = round(elapsed, 1)
    with open(os.path.join(args.out, "summary.json"), "w") as file:
        json.dump(summary, file, indent=1)
    text = markdown(summary)
    with open(os.path.join(args.out, "summary.md"), "w") as file:
        file.write(text)
    if not args.no_pictures:
        pictures(args, logs, summary)
    print(text, end="")


if __name__ == "__main__":
    main()
