#!/usr/bin/env python3
"""A server that a test tool starts and a later call stops (an X server, a compositor, a web
server, a browser) is noted in a file by more than its process id: ids are reused (they wrap at
32768), so a file left from an earlier run may name another program's process, maybe another
server of the same kind. The note holds the id, the process's start time (clock ticks after
boot, which a reused id does not share) and the boot's id; stopping ends the process only when
all three still match, and otherwise only forgets the file.

    owned_process.py note FILE PID     note the running process PID in FILE
    owned_process.py alive FILE        status 0 when the process FILE notes still runs
    owned_process.py stop FILE [SECONDS]
                                       end it (SIGTERM, after SECONDS (default 5) SIGKILL) if it
                                       is still that process, and remove FILE

As a module: note(path, pid), noted(path) (the pid, or None), alive(path), stop(path, seconds).
"""

import os
import signal
import sys
import time


def _boot_id():
    with open("/proc/sys/kernel/random/boot_id") as f:
        return f.read().strip()


def _start_time(pid):
    """The process's start time in clock ticks after boot, or None when there is no such process."""
    try:
        with open(f"/proc/{pid}/stat") as f:
            stat = f.read()
    except (FileNotFoundError, ProcessLookupError):
        return None
    # The command name, in parentheses, may hold spaces and parentheses: fields count after its last ')'.
    fields = stat[stat.rindex(")") + 2:].split()
    return int(fields[19])   # field 22 of proc(5), the third being the first after the name


def note(path, pid):
    """Notes the running process pid in path."""
    start = _start_time(pid)
    if start is None:
        raise ProcessLookupError(f"no process {pid} to note in {path}")
    temporary = f"{path}.{os.getpid()}"
    with open(temporary, "w") as f:
        f.write(f"{pid} {start} {_boot_id()}\n")
    os.replace(temporary, path)


def noted(path):
    """The id of the process that path notes, when that very process still runs; else None."""
    try:
        with open(path) as f:
            words = f.read().split()
    except FileNotFoundError:
        return None
    # A file of another form (a bare id, as older tools wrote) proves nothing about the process.
    if len(words) != 3 or not words[0].isdigit() or not words[1].isdigit():
        return None
    pid, start, boot = int(words[0]), int(words[1]), words[2]
    if pid <= 1 or boot != _boot_id() or _start_time(pid) != start:
        return None
    return pid


def alive(path):
    return noted(path) is not None


def stop(path, seconds=5.0):
    """Ends the process that path notes if it is still that process; removes path either way."""
    pid = noted(path)
    if pid is not None:
        start = _start_time(pid)
        try:
            os.kill(pid, signal.SIGTERM)
            deadline = time.monotonic() + seconds
            while _start_time(pid) == start and time.monotonic() < deadline and not _zombie(pid):
                time.sleep(0.05)
            if _start_time(pid) == start and not _zombie(pid):
                os.kill(pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
    try:
        os.remove(path)
    except FileNotFoundError:
        pass


def _zombie(pid):
    """Ended but not yet reaped by its parent (a child of the caller's, say)."""
    try:
        with open(f"/proc/{pid}/stat") as f:
            stat = f.read()
    except FileNotFoundError:
        return True
    return stat[stat.rindex(")") + 2:].startswith("Z")


def main(argv):
    usage = f"usage: {argv[0]} note FILE PID | alive FILE | stop FILE [SECONDS]"
    if len(argv) < 3:
        sys.exit(usage)
    action, path = argv[1], argv[2]
    if action == "note" and len(argv) == 4 and argv[3].isdigit():
        try:
            note(path, int(argv[3]))
        except ProcessLookupError as error:
            sys.exit(f"{argv[0]}: {error}")
    elif action == "alive" and len(argv) == 3:
        sys.exit(0 if alive(path) else 1)
    elif action == "stop" and len(argv) == 3:
        stop(path)
    elif action == "stop" and len(argv) == 4 and argv[3].replace(".", "", 1).isdigit():
        stop(path, float(argv[3]))
    else:
        sys.exit(usage)


if __name__ == "__main__":
    main(sys.argv)
