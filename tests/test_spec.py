"""Parsing and validation of the timeline spec given to TimeMachine()."""

import pytest

from _zentak_timemachine import TimeMachine

SEEK = '{"cmd":"version"}'


@pytest.mark.parametrize(
    "spec",
    ["{}", "[]", "[5]", '{"book_depth":1,"tape_cap":1,"snapshot_interval":1}', '{"extra":[{"x":null}],"book_depth":3}',
     "[1,2,[],3]", ' \t\r\n{}\n ', '{"x":' + "[" * 1000 + "]" * 1000 + "}",
     '{"book_depth":18446744073709551615}', '{"indicators":[]}',
     # A key the spec does not use is skipped by its syntax alone.
     '{"a":1e999,"indicators":[{"name":"Sma","params":[3],"x":-1e999}]}'],
)
def test_accepted_specs(spec):
    assert TimeMachine(spec).command(SEEK) == '{"version":"0.2.0"}'


@pytest.mark.parametrize(
    "spec, message",
    [
        # Position suffixes point just after the offending value (or at the
        # unexpected character), columns counted from 0 at the line start.
        ("", "parse: EOF while parsing a value at line 1 column 0"),
        ("{} x", "parse: trailing characters at line 1 column 4"),
        #    ^ column 4
        ("5", "parse: invalid type: integer `5`, expected struct TimelineSpec at line 1 column 1"),
        ('"a"', 'parse: invalid type: string "a", expected struct TimelineSpec at line 1 column 3'),
        ("null", "parse: invalid type: unit value, expected struct TimelineSpec at line 1 column 4"),
        ("[1,2,[],3,5]", "parse: trailing characters at line 1 column 11"),
        ('{"book_depth":-1}', "parse: invalid value: integer `-1`, expected usize at line 1 column 16"),
        ('{"book_depth":2.5}', "parse: invalid type: floating point `2.5`, expected usize at line 1 column 17"),
        ('{"book_depth":2.0}', "parse: invalid type: floating point `2.0`, expected usize at line 1 column 17"),
        ('{"tape_cap":"5"}', 'parse: invalid type: string "5", expected usize at line 1 column 15'),
        ('{"book_depth":18446744073709551616}',
         "parse: invalid type: floating point `18446744073709552000.0`, expected usize at line 1 column 34"),
        ('{"book_depth":1,\n"book_depth":2}', "parse: duplicate field `book_depth` at line 2 column 12"),
        ('{"indicators":5}', "parse: invalid type: integer `5`, expected a sequence at line 1 column 15"),
        ('{"indicators":[{"params":[]}]}', "parse: missing field `name` at line 1 column 28"),
        ('{"indicators":[[]]}',
         "parse: invalid length 0, expected struct IndicatorRef with 2 elements at line 1 column 17"),
        ('{"indicators":[{"name":"Sma","params":3}]}',
         "parse: invalid type: integer `3`, expected a sequence at line 1 column 39"),
        ('{"indicators":[{"name":"Sma","params":["3"]}]}',
         'parse: invalid type: string "3", expected f64 at line 1 column 42'),
        ('{"indicators":[{"name":"Sma","name":"Ema"}]}', "parse: duplicate field `name` at line 1 column 35"),
        ('{"indicators":[["Sma",[1],2]]}', "parse: trailing characters at line 1 column 27"),
        ("[" * 200, "parse: invalid type: sequence, expected usize at line 1 column 1"),
        ('{"book_depth":1', "parse: EOF while parsing an object at line 1 column 15"),
        ('{"book_depth" 1}', "parse: expected `:` at line 1 column 15"),
        ('{"book_depth":1,}', "parse: trailing comma at line 1 column 17"),
        ("{book_depth:1}", "parse: key must be a string at line 1 column 2"),
        ('{"a":tru}', "parse: expected ident at line 1 column 9"),
        ('{"a":"\x01"}', "parse: control character (\\u0000-\\u001F) found while parsing a string at line 1 column 7"),
        ('{"a":"\\q"}', "parse: invalid escape at line 1 column 8"),
        ('{"a":01}', "parse: invalid number at line 1 column 7"),
        ('{"book_depth":1e999}', "parse: number out of range at line 1 column 19"),
        ("{}\x00", "parse: trailing characters at line 1 column 3"),
        # Validation, in order: the first failing check wins.
        ('{"book_depth":0,"tape_cap":0}', "bad spec: book_depth must be > 0"),
        ('{"tape_cap":0,"snapshot_interval":0}', "bad spec: tape_cap must be > 0"),
        ("[1,1,[],0]", "bad spec: snapshot_interval must be > 0"),
    ],
)
def test_refused_specs(spec, message):
    with pytest.raises(ValueError) as error:
        TimeMachine(spec)
    assert str(error.value) == message


def test_huge_and_deep_texts_fail_cleanly():
    with pytest.raises(ValueError, match="^parse: "):
        TimeMachine("[" * 100_000)
    with pytest.raises(ValueError, match="^parse: EOF while parsing a list"):
        TimeMachine('{"skipped":' + "[" * 100_000)
    with pytest.raises(ValueError, match="^parse: trailing characters"):
        TimeMachine("{}" + " " * 20_000_000 + "x")
