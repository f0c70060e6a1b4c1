# SPDX-License-Identifier: MIT
"""Processes held to a share of one core, as on a slow or busy desktop.

A CPU cgroup of the test's own (run as root): cgroup v2's cpu.max where the
v2 hierarchy has the cpu controller, else cgroup v1's CFS quota. Anything
else raises: a throttled check that quietly ran at full speed would prove
nothing. On leaving, each process goes back to the cgroup it came from and
the cgroup is removed.

    with CpuThrottle(20) as throttle:   # 20 % of one core
        throttle.add(pids)
"""

import os

PERIOD_US = 100000
V2_ROOT = "/sys/fs/cgroup"
V1_CPU_ROOT = "/sys/fs/cgroup/cpu"


def _read(path):
    with open(path) as f:
        return f.read()


def _write(path, text):
    with open(path, "w") as f:
        f.write(text)


def _cpu_hierarchy():
    """(version, root) of the hierarchy that carries the cpu controller."""
    controllers = os.path.join(V2_ROOT, "cgroup.controllers")
    if os.path.exists(controllers) and "cpu" in _read(controllers).split():
        return 2, V2_ROOT
    if os.path.exists(os.path.join(V1_CPU_ROOT, "cpu.cfs_quota_us")):
        return 1, V1_CPU_ROOT
    raise RuntimeError("no cgroup with the cpu controller: neither cgroup v2's cpu.max "
                       f"under {V2_ROOT} nor cgroup v1's {V1_CPU_ROOT}")


def _cgroup_of(pid, version):
    """The cgroup folder pid is in now, in the hierarchy of version."""
    for line in _read(f"/proc/{pid}/cgroup").splitlines():
        number, controllers, path = line.split(":", 2)
        if version == 2 and number == "0":
            return V2_ROOT + path
        if version == 1 and "cpu" in controllers.split(","):
            return V1_CPU_ROOT + path
    raise RuntimeError(f"process {pid} is in no cgroup v{version} with the cpu controller")


class CpuThrottle:
    def __init__(self, percent):
        self.quota_us = PERIOD_US * percent // 100
        self.version, self.root = _cpu_hierarchy()
        root = self.root
        self.folder = os.path.join(root, f"nimbrel-throttle-{os.getpid()}")
        self.origins = {}

    def __enter__(self):
        if self.version == 2:
            control = os.path.join(V2_ROOT, "cgroup.subtree_control")
            if "cpu" not in _read(control).split():
                _write(control, "+cpu")
        os.mkdir(self.folder)
        if self.version == 2:
            _write(os.path.join(self.folder, "cpu.max"), f"{self.quota_us} {PERIOD_US}")
        else:
            _write(os.path.join(self.folder, "cpu.cfs_period_us"), str(PERIOD_US))
            _write(os.path.join(self.folder, "cpu.cfs_quota_us"), str(self.quota_us))
        return self

    def add(self, pids):
        for pid in pids:
            self.origins.setdefault(pid, _cgroup_of(pid, self.version))
            _write(os.path.join(self.folder, "cgroup.procs"), str(pid))

    def throttled_us(self):
        """How long the processes were held back so far, in microseconds."""
        for line in _read(os.path.join(self.folder, "cpu.stat")).splitlines():
            key, value = line.split()
            if key == "throttled_usec":
                return int(value)
            if key == "throttled_time":  # v1, in nanoseconds
                return int(value) // 1000
        raise RuntimeError("cpu.stat tells no throttled time")

    def __exit__(self, *exc):
        left = _read(os.path.join(self.folder, "cgroup.procs")).split()
        for pid in map(int, left):
            # One started inside goes to the top of the hierarchy.
            origin = self.origins.get(pid, self.root)
            try:
                _write(os.path.join(origin, "cgroup.procs"), str(pid))
            except ProcessLookupError:
                pass  # ended meanwhile
        os.rmdir(self.folder)
        return False
