"""What the development host's Python tests share: ending a prefix's Wine server, and the
report that ends a run of checks."""
import subprocess


def stop_wineserver(env, prefix):
    """Ends the Wine server of the prefix and every Wine process in it, within 30 s."""
    subprocess.run(["wineserver", "-k"], env=dict(env, WINEPREFIX=prefix),
                   stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL, timeout=30)


def report(name, failures):
    """Prints each failure and the verdict; the exit status of the run."""
    for failure in failures:
        print("FAILED:", failure)
    print(f"{name}:", "failed" if failures else "passed")
    return 1 if failures else 0
