"""The command protocol: parsing, argument checks, dispatch and responses."""

import pytest

from _zentak_timemachine import TimeMachine


@pytest.fixture
def handle():
    return TimeMachine("{}")


@pytest.mark.parametrize(
    "command, response",
    [
        ('{"cmd":"version"}', '{"version":"0.2.0"}'),
        (' {"cmd":"version","extra":[1,{"a":null}]} \n', '{"version":"0.2.0"}'),
        ('{"cmd":"seek","cmd":"version"}', '{"version":"0.2.0"}'),  # the later key wins
        ('{"cmd":"load","data":""}', '{"first_ts":null,"last_ts":null,"loaded":0,"ok":true}'),
        ('{"cmd":"load","data":"\\n  \\r\\n\\t\\n"}', '{"first_ts":null,"last_ts":null,"loaded":0,"ok":true}'),
    ],
)
def test_responses(handle, command, response):
    assert handle.command(command) == response


@pytest.mark.parametrize(
    "command, message",
    [
        ("", "parse: EOF while parsing a value at line 1 column 0"),
        ('{"cmd":"version"} {}', "parse: trailing characters at line 1 column 19"),
        ("[" * 200, "parse: recursion limit exceeded at line 1 column 128"),
        ("[" * 127 + "]" * 127, 'bad spec: missing "cmd"'),
        ("[1]", 'bad spec: missing "cmd"'),
        ('{"cmd":7}', 'bad spec: missing "cmd"'),
        ('{"Cmd":"version"}', 'bad spec: missing "cmd"'),
        ('{"cmd":"LOAD"}', "bad spec: unknown command: LOAD"),
        ('{"cmd":"Load"}', "bad spec: unknown command: Load"),
        ('{"cmd":"version "}', "bad spec: unknown command: version "),
        ('{"cmd":"load"}', 'bad spec: load requires a "data" JSONL string'),
        ('{"cmd":"load","data":["{}"]}', 'bad spec: load requires a "data" JSONL string'),
        # Argument checks come before the log is consulted.
        ('{"cmd":"seek"}', 'bad spec: seek requires an integer "ts"'),
        ('{"cmd":"state_at"}', 'bad spec: seek requires an integer "ts"'),
        ('{"cmd":"seek","ts":10.0}', 'bad spec: seek requires an integer "ts"'),
        ('{"cmd":"seek","ts":1e3}', 'bad spec: seek requires an integer "ts"'),
        ('{"cmd":"seek","ts":"10"}', 'bad spec: seek requires an integer "ts"'),
        ('{"cmd":"seek","ts":9223372036854775808}', 'bad spec: seek requires an integer "ts"'),
        ('{"cmd":"play"}', 'bad spec: play requires an integer "from"'),
        ('{"cmd":"play","from":0}', 'bad spec: play requires an integer "to"'),
        ('{"cmd":"play","from":0,"to":1,"step":1.5}', 'bad spec: play requires an integer "step"'),
        ('{"cmd":"play","from":0,"to":1,"step":0}', "bad spec: step must be > 0"),
        ('{"cmd":"play","from":0,"to":1,"step":-3}', "bad spec: step must be > 0"),
        # Well-formed queries on a handle without records.
        ('{"cmd":"seek","ts":-9223372036854775808}', "data: no data loaded; call load first"),
        ('{"cmd":"state_at","ts":5}', "data: no data loaded; call load first"),
        ('{"cmd":"play","from":10,"to":0,"step":1}', "data: no data loaded; call load first"),
    ],
)
def test_errors(handle, command, message):
    with pytest.raises(RuntimeError) as error:
        handle.command(command)
    assert str(error.value) == message
    assert handle.command('{"cmd":"version"}') == '{"version":"0.2.0"}'


def test_large_and_hostile_texts_fail_cleanly(handle):
    for text in ["[" * 100_000, '{"cmd":"load","data":"' + "x" * 30_000_000, '{"a":"\\ud800"}', '"\\udc00"']:
        with pytest.raises(RuntimeError, match="^parse: "):
            handle.command(text)
