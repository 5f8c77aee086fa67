"""The replay across a Dask cluster: logs partitioned by symbol once, then queried many times.

    from zentak_timemachine.cluster import partition_logs, open_partitions

    partition_logs(["day1.jsonl.gz", "day2.jsonl.gz"], "parts", partitions=16, client=client)
    replay = open_partitions("parts", spec, client=client)
    replay.seek(ts)

`partition_logs` splits the logs into partition files by a stable hash of the symbol, one Dask
task per log file. `open_partitions` loads every partition into a TimeMachine on a worker, once:
each worker holds an actor with the TimeMachines of its partitions. A query goes to every
actor; each answers its partitions' report entries in symbol order, and the client merges them
into the bytes one TimeMachine answers for the whole log. Needs `dask[distributed]`
(`pip install zentak-timemachine[dask]`); `import zentak_timemachine` does not import it.
"""

from __future__ import annotations

import json
import os
import shutil
import time
import uuid
from concurrent.futures import ThreadPoolExecutor
from dataclasses import dataclass
from pathlib import Path
from typing import Any, Callable, Optional, Sequence, TypeVar, Union

from _zentak_timemachine import TimeMachine

from .partitions import (answer_text, check_budget, info_text, join_pieces, located_bad_lines, located_error,
                         merged_info, merged_reports, read_manifest, report_entries, split_source, write_manifest)
from .replay import Queries, Spec, spec_text
from .sources import LogReadError, Progress, source_name

try:
    import distributed
except ImportError as error:  # pragma: no cover - the message is the point
    raise ImportError("zentak_timemachine.cluster needs Dask: pip install 'zentak-timemachine[dask]' "
                      "(or pip install 'dask[distributed]')") from error

PathLike = Union[str, "os.PathLike[str]"]
T = TypeVar("T")

NO_DATA = "data: no data loaded; call load first"


def own_client(client: Optional[distributed.Client]) -> tuple[distributed.Client, bool]:
    """The client to use and whether it was made here (and is to be closed here): the one
    given, else the current default client, else a new LocalCluster's."""
    if client is not None:
        return client, False
    try:
        return distributed.get_client(), False
    except ValueError:
        return distributed.Client(distributed.LocalCluster()), True


def close_own(client: distributed.Client) -> None:
    cluster = client.cluster
    client.close()
    if cluster is not None:
        cluster.close()


# Partitioning

# How often a task tells the client how far it has read, in seconds.
PROGRESS_EVERY = 0.25


def split_task(source: str, index: int, partitions: int, stem: str, topic: Optional[str]) -> dict[str, Any]:
    """split_source as a task: a file that cannot be read comes back as {"error": reason}, since
    the error's own type does not survive pickling. With a topic, the bytes read so far are
    sent to it as events (index, bytes), at most every PROGRESS_EVERY seconds."""
    progress: Optional[Progress] = None
    if topic is not None:
        worker, sent = distributed.get_worker(), time.monotonic()

        def progress(phase: str, done: int, total: int) -> None:
            nonlocal sent
            if time.monotonic() - sent >= PROGRESS_EVERY:
                sent = time.monotonic()
                worker.log_event(topic, (index, done))

    try:
        return split_source(source, index, partitions, stem, progress)
    except LogReadError as error:
        return {"error": str(error).removeprefix(f"cannot read {error.filename}: ")}


def partition_logs(sources: Union[PathLike, Sequence[PathLike]], directory: PathLike, partitions: int, *,
                   client: Optional[distributed.Client] = None,
                   progress: Optional[Progress] = None) -> dict[str, Any]:
    """Splits the log files `sources` (plain or compressed; one path or a list) into
    `partitions` partition files in `directory` by a stable hash of the symbol, and answers the
    directory's manifest (a dict: the sources, and per partition its files, bytes, records and
    symbols).

    Every line of a symbol goes to the same partition, lines keep their order, and the lines of
    the sources follow each other in the order given, so a partition holds each of its
    symbols' records exactly as the sources joined hold them. Each source is read once, by one
    Dask task on `client` (by default the current client, else a LocalCluster made for the
    call); the workers write the files, so `directory` must be a path they share with the
    client. It must be empty or not exist. `progress(phase, done, total)` is called as the
    sources are read (phase "partition", bytes of the sources; the tasks tell how far they
    are a few times a second) and as each partition's pieces are joined (phase "join",
    partitions).

    A source that cannot be read or is not UTF-8 raises LogReadError and leaves `directory`
    as it was. Lines that do not read as records are kept: the load names them.
    """
    paths = [sources] if isinstance(sources, (str, os.PathLike)) else list(sources)
    if not paths:
        raise ValueError("no log files to partition")
    if isinstance(partitions, bool) or not isinstance(partitions, int) or partitions < 1:
        raise ValueError(f"partitions must be a whole number >= 1, not {partitions!r}")
    names = [source_name(path) for path in paths]
    for path, name in zip(paths, names):
        try:
            open(path, "rb").close()
        except OSError as error:
            raise LogReadError(name, error.strerror or str(error)) from None
    target = Path(directory).absolute()
    made = not target.exists()
    if not made and (not target.is_dir() or any(target.iterdir())):
        raise ValueError(f"{os.fspath(directory)} must be an empty directory or a new one")
    target.mkdir(parents=True, exist_ok=True)
    staging = target / ".pieces"
    staging.mkdir()
    client, owned = own_client(client)
    futures: list[distributed.Future[Any]] = []
    topic = None
    try:
        sizes = [os.path.getsize(path) for path in paths]
        stems = [os.fspath(staging / f"{index:05d}") for index in range(len(paths))]
        read = [0] * len(paths)  # bytes of each source read, as its task last told
        if progress is not None:
            topic = f"zentak-partition-{uuid.uuid4().hex}"
            client.subscribe_topic(topic, lambda event: read.__setitem__(event[1][0], event[1][1]))
        futures = client.map(split_task, [os.path.abspath(path) for path in paths], range(len(paths)),
                             [partitions] * len(paths), stems, [topic] * len(paths), pure=False)
        splits = split_results(futures, names, sizes, read, progress)
        joins = client.map(join_pieces, [stems] * partitions, range(partitions), [os.fspath(target)] * partitions,
                           pure=False)
        futures += joins
        bytes_of = [0] * partitions
        order = {future.key: p for p, future in enumerate(joins)}
        for joined, future in enumerate(distributed.as_completed(joins), 1):
            bytes_of[order[future.key]] = future.result()
            if progress is not None:
                progress("join", joined, partitions)
        staging.rmdir()
        return write_manifest(target, names, splits, bytes_of)
    except BaseException:
        # Leave the directory as it was, empty or not there, once no task writes to it.
        distributed.wait(futures)
        for path in target.iterdir():
            shutil.rmtree(path) if path.is_dir() else path.unlink()
        if made:
            target.rmdir()
        raise
    finally:
        if topic is not None:
            client.unsubscribe_topic(topic)
        if owned:
            close_own(client)


def split_results(futures: Sequence[distributed.Future[Any]], names: Sequence[str], sizes: Sequence[int],
                  read: list[int], progress: Optional[Progress]) -> list[dict[str, Any]]:
    """The answers of the split tasks, in the order of the sources; the first source that
    cannot be read raises its LogReadError. Progress ("partition", bytes of the sources) is
    told as tasks end and, between, as `read` (kept up to date by the tasks' events) grows."""
    splits: list[dict[str, Any]] = [{} for _ in futures]
    pending = dict(enumerate(futures))
    told = -1
    while pending:
        finished = [index for index, future in pending.items() if future.done()]
        for index in finished:
            split = pending.pop(index).result()
            if "error" in split:
                raise LogReadError(names[index], split["error"])
            splits[index] = split
        if progress is not None:
            done = sum(sizes[k] if splits[k] else min(read[k], sizes[k]) for k in range(len(sizes)))
            if done != told:
                progress("partition", done, sum(sizes))
                told = done
        if pending and not finished:
            time.sleep(0.05)
    return splits


# The partitions on the workers

class PartitionHolder:
    """A Dask actor: the TimeMachines of the partitions given to one worker. A TimeMachine
    belongs to the thread that made it, and the actor's methods may run on any thread of the
    worker, so the machines are made, used and dropped on one thread of the actor's own."""

    def __init__(self, spec_json: str, directory: str, sources: list[str]) -> None:
        self.spec_json, self.directory, self.sources = spec_json, Path(directory), sources
        self.thread = ThreadPoolExecutor(1, thread_name_prefix="zentak-partitions")
        self.machines: dict[int, TimeMachine] = {}

    def on_thread(self, body: Callable[[], T]) -> T:
        return self.thread.submit(body).result()

    def load(self, p: int, files: dict[str, Any], skip_bad_lines: bool) -> dict[str, Any]:
        """Loads partition p into a new TimeMachine: {"answer": the load's answer, bad lines
        with their sources}, or {"error": (where, message)} (where: the source index and line,
        for a bad line) or {"unreadable": (name, reason)}."""
        data_path, lines_path = self.directory / files["data"], self.directory / files["lines"]
        try:
            with open(data_path, "rb") as f:
                data = f.read()
        except OSError as error:
            return {"unreadable": (os.fspath(data_path), error.strerror or str(error))}

        def load() -> tuple[Optional[str], str]:
            # Errors come back as values: an exception's traceback would keep the machine alive
            # off its thread.
            machine = TimeMachine(self.spec_json)
            try:
                answer = machine.load(data, skip_bad_lines=skip_bad_lines)
            except RuntimeError as error:
                return None, str(error)
            if json.loads(answer)["loaded"]:  # else every line was skipped: nothing to ask
                self.machines[p] = machine
            return answer, ""

        text, refused = self.on_thread(load)
        if text is None:
            return {"error": located_error(refused, lines_path, self.sources)}
        answer = json.loads(text)
        answer["bad_lines"] = located_bad_lines(answer.get("bad_lines", []), lines_path, self.sources)
        return {"answer": answer}

    def query(self, cmd_json: str) -> dict[str, Any]:
        """Every partition's answer to a seek or play, merged: {"reports": [(ts, entries)],
        "seconds": time in the engine, "split": time splitting and merging the entries}, or
        {"error": the first partition's message}."""
        started = time.perf_counter()

        def answers() -> tuple[list[str], str]:
            try:
                return [self.machines[p].command(cmd_json) for p in sorted(self.machines)], ""
            except RuntimeError as error:
                return [], str(error)

        texts, error = self.on_thread(answers)
        if error:
            return {"error": error}
        engine = time.perf_counter()
        reports = merged_reports([report_entries(text) for text in texts])
        return {"reports": reports, "seconds": engine - started, "split": time.perf_counter() - engine}

    def info(self) -> list[dict[str, Any]]:
        return self.on_thread(lambda: [json.loads(self.machines[p].info()) for p in sorted(self.machines)])

    def memory(self) -> dict[str, Any]:
        """The worker process's resident memory in bytes and the partitions held here."""
        import psutil

        return {"rss": psutil.Process().memory_info().rss, "partitions": sorted(self.machines)}

    def close(self) -> None:
        """Drops the machines, on their thread."""
        self.on_thread(self.machines.clear)
        self.thread.shutdown()

    def __del__(self) -> None:
        machines = getattr(self, "machines", None)
        if machines:
            self.thread.submit(machines.clear)
            self.thread.shutdown(wait=False)


@dataclass
class Held:
    """An actor holding partitions: its worker, its task's future (which keeps it alive), the
    actor and its partitions."""
    worker: str
    future: distributed.Future[Any]
    actor: Any
    partitions: list[int]


class DistributedMachine:
    """Answers `command` and `info` as one TimeMachine loaded with the whole log would, from
    the partitions held by PartitionHolder actors on the workers of a Dask client."""

    def __init__(self, spec_json: str, client: Optional[distributed.Client]) -> None:
        self.spec_json = spec_json
        self.empty_machine()  # a refused spec raises ValueError before a cluster is looked for
        self.client, self.owned = own_client(client)
        self.held: list[Held] = []
        # Where the last load or query spent its time, in seconds: "load"; or "fan_out" (the
        # round trip to the workers), "engine" and "split" (within it, the slowest worker's fold
        # and its splitting of the answers into entries) and "merge" (on the client).
        self.timing: dict[str, float] = {}

    def load(self, directory: PathLike, skip_bad_lines: bool = False,
             progress: Optional[Progress] = None) -> dict[str, Any]:
        """Loads the partitions of `directory` on the workers, replacing those held before only
        when every partition loads; answers the load's answer."""
        manifest = read_manifest(directory)
        files = {p: entry for p, entry in enumerate(manifest["files"]) if entry["records"] > 0}
        started = time.perf_counter()
        held: list[Held] = []
        try:
            for worker, ps in placement(files, sorted(self.client.scheduler_info()["workers"])).items():
                future = self.client.submit(PartitionHolder, self.spec_json, os.fspath(Path(directory).absolute()),
                                            manifest["sources"], actor=True, workers=[worker],
                                            allow_other_workers=False, pure=False)
                held.append(Held(worker, future, future.result(), ps))
            calls = [(p, h.actor.load(p, files[p], skip_bad_lines)) for h in held for p in h.partitions]
            results = []
            total, done = sum(entry["bytes"] for entry in files.values()), 0
            for p, call in calls:
                results.append(call.result())
                done += files[p]["bytes"]
                if progress is not None:
                    progress("load", done, total)
            unreadable = [r["unreadable"] for r in results if "unreadable" in r]
            if unreadable:
                raise LogReadError(*unreadable[0])
            errors = sorted(r["error"] for r in results if "error" in r)
            if errors:
                raise RuntimeError(errors[0][1])
            empty = {p for p, r in zip((p for h in held for p in h.partitions), results) if not r["answer"]["loaded"]}
            for h in held:
                h.partitions = [p for p in h.partitions if p not in empty]
            release([h for h in held if not h.partitions])
            held = [h for h in held if h.partitions]
            shared = shared_symbol([info for h in held for info in h.actor.info().result()])
            if shared is not None:
                raise RuntimeError(f"the partitions of {os.fspath(directory)} share the symbol {shared!r}: "
                                   "they were not written by partition_logs")
        except BaseException:
            release(held)
            raise
        release(self.held)
        self.held = held
        self.timing = {"load": time.perf_counter() - started}
        return merged_load_answer([r["answer"] for r in results], skip_bad_lines)

    def command(self, cmd_json: str) -> str:
        """The answer of one TimeMachine loaded with the whole log; its errors as RuntimeError."""
        answered = self.check(cmd_json)
        if answered is not None:
            return answered
        cmd = json.loads(cmd_json)
        if cmd["cmd"] == "play":
            query = {"cmd": "play", "from": cmd["from"], "to": cmd["to"], "step": cmd["step"]}
        else:
            query = {"cmd": "seek", "ts": cmd["ts"]}
        started = time.perf_counter()
        calls = [h.actor.query(json.dumps(query)) for h in self.held]
        answers = [call.result() for call in calls]
        fanned = time.perf_counter()
        errors = [answer["error"] for answer in answers if "error" in answer]
        if errors:
            raise RuntimeError(errors[0])
        merged = merged_reports([a["reports"] for a in answers])
        if cmd["cmd"] == "play":
            check_budget(merged)  # each worker held only its part of the answer to the budget
        text = answer_text(merged, cmd["cmd"] == "play")
        # The slowest worker's fold and split, and the whole round trip that includes them.
        slowest = max(answers, key=lambda a: a["seconds"] + a["split"])
        self.timing = {"fan_out": fanned - started, "engine": slowest["seconds"], "split": slowest["split"],
                       "merge": time.perf_counter() - fanned}
        return text

    def check(self, cmd_json: str) -> Optional[str]:
        """Raises the engine's error for a command it refuses whatever the log, and refuses a
        load; answers a command answered without the log (the version); None for a query."""
        try:
            cmd = json.loads(cmd_json)
        except (ValueError, RecursionError):
            cmd = None
        if isinstance(cmd, dict) and cmd.get("cmd") == "load":
            raise RuntimeError("a distributed replay loads partitions: use load(directory)")
        try:
            return self.empty_machine().command(cmd_json)
        except RuntimeError as error:
            if str(error) == NO_DATA and self.held:
                return None
            raise

    def empty_machine(self) -> TimeMachine:
        """An empty TimeMachine of the spec, made for one call: it checks commands with the
        engine's own messages before the workers are asked. None is kept, since a TimeMachine
        must be dropped on its own thread and this object may be used, and collected, on any."""
        return TimeMachine(self.spec_json)

    def info(self) -> str:
        if not self.held:
            return self.empty_machine().info()
        calls = [h.actor.info() for h in self.held]
        return info_text(merged_info([info for call in calls for info in call.result()]))

    def worker_memory(self) -> dict[str, dict[str, Any]]:
        """Per worker holding partitions: its process's resident bytes and its partitions."""
        calls = [(h.worker, h.actor.memory()) for h in self.held]
        return {worker: call.result() for worker, call in calls}

    def close(self) -> None:
        release(self.held)
        self.held = []
        if self.owned:
            close_own(self.client)
            self.owned = False


def placement(files: dict[int, dict[str, Any]], workers: Sequence[str]) -> dict[str, list[int]]:
    """Partitions per worker: the largest first, each to the worker holding the fewest bytes so
    far. Workers without partitions are left out."""
    if not workers:
        raise RuntimeError("the Dask cluster has no workers")
    placed: dict[str, list[int]] = {w: [] for w in workers}
    held = {w: 0 for w in workers}
    for p in sorted(files, key=lambda q: (-files[q]["bytes"], q)):
        worker = min(workers, key=lambda w: held[w])
        placed[worker].append(p)
        held[worker] += files[p]["bytes"]
    return {w: sorted(ps) for w, ps in placed.items() if ps}


def release(held: Sequence[Held]) -> None:
    for h in held:
        try:
            h.actor.close().result()
        except Exception:  # a worker that went away took its partitions with it
            pass
        h.future.release()


def shared_symbol(infos: Sequence[dict[str, Any]]) -> Optional[str]:
    seen: set[str] = set()
    for info in infos:
        symbol: str
        for symbol in info["symbols"]:
            if symbol in seen:
                return symbol
            seen.add(symbol)
    return None


def merged_load_answer(answers: Sequence[dict[str, Any]], skip_bad_lines: bool) -> dict[str, Any]:
    """One load answer of the partitions' answers; skipped lines name their source."""
    firsts = [a["first_ts"] for a in answers if a["first_ts"] is not None]
    lasts = [a["last_ts"] for a in answers if a["last_ts"] is not None]
    merged: dict[str, Any] = {"first_ts": min(firsts, default=None), "last_ts": max(lasts, default=None),
                              "loaded": sum(a["loaded"] for a in answers), "ok": True}
    if skip_bad_lines:
        bad = sorted((where, line) for a in answers for where, line in a["bad_lines"])
        merged = {"bad_lines": [line for _, line in bad[:10]], **merged,
                  "skipped": sum(a.get("skipped", 0) for a in answers)}
    return merged


class DistributedReplay(Queries):
    """A replay of partitioned logs held on a Dask cluster, with the query methods of the local
    Replay (`seek`, `state_at`, `play`, `play_json`, `to_frame`, `info`, `symbols`,
    `first_ts`, `last_ts`, `command`), answering the same values and the same JSON bytes as
    one TimeMachine loaded with the logs joined, and the same errors.

    `load(directory)` replaces the partitions held; `worker_memory()` tells what each worker
    holds; `close()` (or leaving a `with` block) releases the partitions and a cluster made
    for the replay. `machine` is the DistributedMachine that answers the commands.
    """

    def __init__(self, spec: Spec = None, *, client: Optional[distributed.Client] = None) -> None:
        self.machine = DistributedMachine(spec_text(spec), client)
        self.load_answer: dict[str, Any] = {}

    def load(self, directory: PathLike, *, skip_bad_lines: bool = False,
             progress: Optional[Progress] = None) -> dict[str, Any]:
        """Loads the partitions written by partition_logs into `directory`, each into a
        TimeMachine on a worker, and answers the load's answer as a dict (as Replay.load does;
        with skip_bad_lines each skipped line also names its "file").

        A bad line raises RuntimeError with the engine's message, naming the line's source and
        its line number there: "parse: line N of FILE: ...". A directory without partitions
        raises LogReadError. Either way the partitions held before stay.
        """
        self.load_answer = self.machine.load(directory, skip_bad_lines, progress)
        return self.load_answer

    def command(self, cmd_json: str) -> str:
        """Applies a seek, state_at, play or version command JSON and returns the response JSON,
        as TimeMachine.command does for the whole log."""
        return self.machine.command(cmd_json)

    def _info_json(self) -> str:
        return self.machine.info()

    def worker_memory(self) -> dict[str, dict[str, Any]]:
        """Per worker holding partitions: {"rss": its resident bytes, "partitions": [p, ...]}."""
        return self.machine.worker_memory()

    def close(self) -> None:
        self.machine.close()

    def __enter__(self) -> DistributedReplay:
        return self

    def __exit__(self, *exc: object) -> None:
        self.close()


def open_partitions(directory: PathLike, spec: Spec = None, *, client: Optional[distributed.Client] = None,
                    skip_bad_lines: bool = False, progress: Optional[Progress] = None) -> DistributedReplay:
    """A DistributedReplay of `spec` with the partitions of `directory` (written by
    partition_logs) loaded on the workers of `client`: by default the current Dask client, else
    a LocalCluster made for the replay and closed with it. `progress(phase, done, total)` is
    called as partitions load (phase "load", bytes of the partitions).

    Raises ValueError for a refused spec, LogReadError for a directory without partitions, and
    RuntimeError for a bad line, naming its source and line.
    """
    replay = DistributedReplay(spec, client=client)
    try:
        replay.load(directory, skip_bad_lines=skip_bad_lines, progress=progress)
    except BaseException:
        replay.close()
        del replay
        raise
    return replay
