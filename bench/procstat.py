"""What /proc tells of a process, shared by the benchmarks that watch programs from outside."""
import os


def cpu_seconds(pid):
    """CPU time of every thread of the process, from the scheduler's own count."""
    total = 0
    for task in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{task}/schedstat") as stat:
                total += int(stat.read().split()[0])
        except FileNotFoundError:
            pass
    return total / 1e9
