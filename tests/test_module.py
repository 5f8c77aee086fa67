"""The _zentak_timemachine module surface: names, docs, signatures, argument
errors and the binding of a handle to its creating thread."""

import gc
import inspect
import sys
import threading

import pytest

import _zentak_timemachine as tm
from _zentak_timemachine import TimeMachine


def test_version_and_docs():
    assert tm.version() == tm.__version__ == "0.2.0"
    assert tm.version.__doc__ == "The library version."
    assert TimeMachine.command.__doc__ == "Apply a command JSON and return the response JSON."
    assert TimeMachine.__doc__ == (
        "A recorded-market time machine driven by JSON commands.\n\n"
        "`unsendable`: the handle caches the last report, so it is bound to the thread\n"
        "that created it."
    )
    assert str(inspect.signature(TimeMachine)) == "(spec_json)"
    assert str(inspect.signature(TimeMachine.command)) == "(self, /, cmd_json)"
    assert str(inspect.signature(tm.version)) == "()"
    assert str(inspect.signature(TimeMachine.load)) == "(self, /, data, *, skip_bad_lines=False, progress=None)"
    assert str(inspect.signature(TimeMachine.info)) == "(self, /)"


def test_constructor_forms():
    assert TimeMachine("{}").command('{"cmd":"version"}') == '{"version":"0.2.0"}'
    assert TimeMachine(spec_json="[]").command(cmd_json='{"cmd":"version"}') == '{"version":"0.2.0"}'
    with pytest.raises(ValueError, match=r"^parse: EOF while parsing a value at line 1 column 0$"):
        TimeMachine("")


@pytest.mark.parametrize(
    "call",
    [
        lambda: TimeMachine(5),
        lambda: TimeMachine(),
        lambda: TimeMachine("{}", "{}"),
        lambda: TimeMachine(spec="{}"),
        lambda: TimeMachine("{}").command(b'{"cmd":"version"}'),
        lambda: TimeMachine("{}").command(),
        lambda: TimeMachine("{}").command("{}", "{}"),
        lambda: TimeMachine("{}").command(cmd="{}"),
        lambda: TimeMachine("{}").load(5),
        lambda: TimeMachine("{}").load("", True),
        lambda: TimeMachine("{}").load("", progress=5),
    ],
    ids=["int-spec", "no-spec", "two-specs", "bad-keyword", "bytes-cmd", "no-cmd", "two-cmds", "cmd-keyword",
         "int-data", "positional-skip", "uncallable-progress"],
)
def test_argument_errors_are_type_errors(call):
    with pytest.raises(TypeError):
        call()


def test_messages_with_a_nul_reach_python_whole():
    with pytest.raises(RuntimeError) as error:
        TimeMachine("{}").command('{"cmd":"version\\u0000 and after"}')
    assert str(error.value) == "bad spec: unknown command: version\x00 and after"
    with pytest.raises(ValueError) as error:
        TimeMachine('{"indicators":[["S\\u0000ma",[3]]]}')
    assert str(error.value) == "unknown indicator: S\x00ma"


def test_lone_surrogate_raises_and_handle_stays_usable():
    handle = TimeMachine("{}")
    with pytest.raises(UnicodeEncodeError):
        handle.command('{"cmd":"\udc80"}')
    with pytest.raises(UnicodeEncodeError):
        TimeMachine('{"x":"\ud800"}')
    assert handle.command('{"cmd":"version"}') == '{"version":"0.2.0"}'


def test_fault_class_is_not_an_exception():
    assert issubclass(tm.InternalFault, BaseException)
    assert not issubclass(tm.InternalFault, Exception)


def test_command_on_another_thread_is_a_fault():
    gc.collect()  # garbage of earlier tests must not be freed on the worker thread
    handle = TimeMachine("{}")
    caught = []

    def worker():
        try:
            handle.command('{"cmd":"version"}')
        except BaseException as error:  # noqa: B036 - the fault derives from BaseException
            # Keep no traceback: its frames would hold the handle, and a
            # later collection on some other thread would drop it there.
            caught.append((type(error), str(error)))

    thread = threading.Thread(target=worker)
    thread.start()
    thread.join()
    assert len(caught) == 1 and caught[0][0] is tm.InternalFault
    assert "_zentak_timemachine::PyTimeMachine is unsendable, but sent to another thread" in caught[0][1]
    assert handle.command('{"cmd":"version"}') == '{"version":"0.2.0"}'


def test_drop_on_another_thread_is_reported_unraisable(monkeypatch):
    gc.collect()  # handles left in garbage cycles by earlier tests must not be freed on the thread
    reports = []
    monkeypatch.setattr(sys, "unraisablehook", reports.append)
    box = [TimeMachine("{}")]

    def drop():
        box.clear()

    thread = threading.Thread(target=drop)
    thread.start()
    thread.join()
    assert len(reports) == 1
    assert isinstance(reports[0].exc_value, RuntimeError)
    assert str(reports[0].exc_value) == (
        "_zentak_timemachine::PyTimeMachine is unsendable, but is being dropped on another thread"
    )


def test_handles_on_other_threads_work():
    gc.collect()  # garbage of earlier tests must not be freed on the worker threads
    results = []

    def worker():
        results.append(TimeMachine("{}").command('{"cmd":"version"}'))

    threads = [threading.Thread(target=worker) for _ in range(4)]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    assert results == ['{"version":"0.2.0"}'] * 4
