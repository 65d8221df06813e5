# read(): where and why reading stops, counted as the programs count lines and
# columns, the point limit, and the kinds of path it takes.
import pathlib

import numpy as np
import pytest

import psdbands

# a.in, max_points, points read, stop, line, column
STOPS = [
    (b"100 0.5\n105 0.7\n200 0.25\n",    20000, 3, "end_of_input",    None, None),
    (b"100 0.5\r\n105 0.7\r\nx\r\n1 1\r\n", 20000, 2, "stray_character", 3, 1),
    (b"100 0.5\r105 0.7\r200 0.25;\r",   20000, 3, "stray_character", 3, 9),
    (b"\xef\xbb\xbfF 1\n",               20000, 0, "stray_character", 1, 1),
    (b"100 0.5\n105 0.7\n200 0.25\n",    2,     2, "too_many_points", 3, 1),
    (b"100 0.5\n105 0.7\n",              2,     2, "end_of_input",    None, None),
    (b"100 0.5\n",                       0,     0, "too_many_points", 1, 1),
    (b"",                                20000, 0, "end_of_input",    None, None),
]


@pytest.mark.parametrize("data, limit, count, stop, line, column", STOPS)
def test_where_reading_stops(tmp_path, data, limit, count, stop, line, column):
    path = tmp_path / "run.txt"
    path.write_bytes(data)
    result = psdbands.read(path, max_points=limit)
    assert (len(result.frequency), len(result.psd)) == (count, count)
    assert (result.stop, result.line, result.column) == (stop, line, column)
    assert result.message.startswith(f"{path}:{line}:{column}: ") if line else result.message == ""
    assert result.frequency.dtype == np.float64 and result.frequency.flags.c_contiguous


def test_paths_of_every_kind(tmp_path):
    path = tmp_path / "run.txt"
    path.write_bytes(b"100 0.5\n200 0.25\n")
    results = [psdbands.read(p) for p in (path, str(path), bytes(path), pathlib.PurePath(path))]
    for result in results:
        np.testing.assert_array_equal(result.frequency, [100.0, 200.0])
        np.testing.assert_array_equal(result.psd, [0.5, 0.25])
    frequency, psd, stop, line, column, message = results[0]
    assert (stop, line, column, message) == ("end_of_input", None, None, "")


def test_more_points_than_psdbands_takes(tmp_path):
    path = tmp_path / "long.txt"
    path.write_bytes(b"".join(b"%d 1\n" % k for k in range(25000)))
    assert psdbands.read(path).stop == "too_many_points"
    whole = psdbands.read(path, max_points=1_000_000)
    assert (whole.stop, len(whole.frequency), whole.frequency[-1]) == ("end_of_input", 25000, 24999.0)
