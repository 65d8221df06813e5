# report() and read() against the built psdbands program: the same a.in of bare
# pairs read by the module and by the program gives a.out byte for byte, and the
# program's words for where reading stopped; text the program stops at, read whole.
import math
import random

import numpy as np
import pytest

import psdbands


def pairs(points, line_format, line_end="\n"):
    return "".join(line_format % point + line_end for point in points).encode()


def ascending(count, start=5.0, step=0.1, seed=1):
    rng = random.Random(seed)
    return [(start + step * k, 1e-3 * (1.5 + math.sin(k * 0.01)) * rng.uniform(0.5, 2)) for k in range(count)]


WIDE = ascending(20000)
RANDOM_STEPS = sorted((random.Random(2).uniform(0, 2500), random.Random(3).uniform(0, 1)) for _ in range(5000))
DESCENDING = list(reversed(ascending(3000, start=20, step=0.7)))

# name, a.in
LAYOUTS = [
    ("usual %12.4f  %.6e",      pairs(WIDE, "%12.4f  %.6e")),
    ("%g %g",                   pairs(ascending(4000, 3, 0.5), "%g %g")),
    ("%.17g TAB CR LF",         pairs(RANDOM_STEPS, "%.17g\t%.17g", "\r\n")),
    ("lone CR",                 pairs(ascending(3000, 8, 0.66), "%.6f %.6e", "\r")),
    ("descending",              pairs(DESCENDING, "%10.3f %12.5e")),
    ("signs and exponents",     b"+1E2 5e-1\n1.05e+2 +.7\n2.0E02 25E-2\n-3 1\n"),
    ("byte-order mark",         b"\xef\xbb\xbf100 0.5\n200 0.25\n"),
    ("no final line end",       b"100 0.5\n105 0.7\n200 0.25"),
    ("infinities",              b"100 1e999\n105 -1e999\n200 1e999\n300 2\n1e999 1\n"),
    ("PSD missing at the end",  b"100 0.5\n105 0.7\n200\n"),
    ("comma-stopped",           b"100 0.5\n105 0.7,\n200 0.25\n"),
    ("decimal comma",           b"100 0,5\n200 0,25\n"),
    ("letter mid-file",         b"100 0.5\n105 0.7\nx 200 0.25\n"),
    ("NUL byte",                b"100 0.5\n\x00200 0.25\n"),
    ("20,001 points",           pairs(ascending(20001, 5, 0.1), "%.4f %.6e")),
    ("none in a band",          b"1 1\n2 2\n5000 3\n"),
    ("empty",                   b""),
    ("whitespace only",         b" \n\t\r\n"),
]


@pytest.mark.parametrize("data", [case[1] for case in LAYOUTS], ids=[case[0] for case in LAYOUTS])
def test_read_and_report_match_the_program(data, run_psdbands, tmp_path):
    expected, stderr_lines, status = run_psdbands(data)
    path = tmp_path / "a.in"
    path.write_bytes(data)
    spectrum = psdbands.read(path)
    assert psdbands.report(spectrum.frequency, spectrum.psd) == expected
    # The program names a.in; the module the path it was given.
    if spectrum.stop == "end_of_input":
        assert spectrum.message == ""
        assert (spectrum.line, spectrum.column) == (None, None)
    else:
        assert status == 2
        assert spectrum.message.replace(str(path), "a.in") == stderr_lines[0]
        assert f"a.in:{spectrum.line}:{spectrum.column}:" in stderr_lines[0]


# Layouts the module reads as the companions do, where psdbands reads otherwise: its
# header lines, delimiters and columns. name, a.in, psdbands' status, the points the
# module reads (the first three), their count, and the note said about them.
READ_AS_TEXT = [
    ("comma-separated",  b"100,0.5\n200,0.25\n",          2, [(100, 0.5), (200, 0.25)], 2, None),
    ("header line",      b"Frequency PSD\n100 0.5\n",     2, [(100, 0.5)], 1,
     "skipped 1 header line before the data on line 2: 'Frequency PSD'"),
    ("third column",     pairs([(5 + k, 1e-3, 0.9) for k in range(600)], "%g %g %g"), 2,
     [(5, 1e-3), (6, 1e-3), (7, 1e-3)], 600,
     "3 columns; the frequency is column 1 and the PSD column 2; choose others with --columns A,B"),
    # Several pairs on a line are read as columns, and said; psdbands takes them two by two.
    ("one line, spaces", pairs(ascending(4, 9, 1.0), "%.3f %.9g ", ""), 0,
     [(9, float("%.9g" % ascending(4, 9, 1.0)[0][1]))], 1,
     "8 columns; the frequency is column 1 and the PSD column 2; choose others with --columns A,B"),
]


@pytest.mark.parametrize("data, status, points, count, note", [case[1:] for case in READ_AS_TEXT],
                         ids=[case[0] for case in READ_AS_TEXT])
def test_text_read_as_the_companions_read_it(data, status, points, count, note, run_psdbands, tmp_path):
    assert run_psdbands(data)[2] == status
    path = tmp_path / "a.in"
    path.write_bytes(data)
    spectrum = psdbands.read(path)
    assert (spectrum.stop, spectrum.message, len(spectrum.frequency)) == ("end_of_input", "", count)
    assert list(zip(spectrum.frequency[:3], spectrum.psd[:3])) == points
    assert spectrum.notes == ([f"{path}: {note}"] if note else [])


def test_the_example_matches_the_program(examples, run_psdbands):
    data = (examples / "random_vibration.in").read_bytes()
    expected, stderr_lines, status = run_psdbands(data)
    spectrum = psdbands.read(examples / "random_vibration.in")
    assert (status, stderr_lines, spectrum.stop) == (0, [], "end_of_input")
    assert len(expected) == 30 * 76
    assert psdbands.report(spectrum.frequency, spectrum.psd) == expected
    # The same arrays as any float64 array-like.
    assert psdbands.report(spectrum.frequency.tolist(), list(spectrum.psd)) == expected


# frequency, psd, the report's text of band 29 (100 Hz)
NON_FINITE = [
    ([100.0, 105.0],           [1.0, math.inf],            b"1.#INFe+000"),
    ([100.0, 105.0],           [1.0, -math.inf],           b"-1.#INFe+000"),
    ([100.0, 105.0],           [math.inf, -math.inf],      b"-1.#INDe+000"),
    ([100.0, 105.0],           [1.0, math.nan],            b"-1.#INDe+000"),
    ([100.0, math.nan, 105.0], [1.0, 99.0, 3.0],           b"2.0000e+000"),
    ([100.0, math.inf, 105.0], [1.0, 99.0, 3.0],           b"2.0000e+000"),
]


@pytest.mark.parametrize("frequency, psd, text", NON_FINITE)
def test_non_finite_values(frequency, psd, text):
    record = psdbands.report(frequency, psd)
    assert record.startswith(b"\r\n \t     100.00 \t ")
    assert record[18:].strip() == text
    means = psdbands.band_means(frequency, psd)
    band = 29 - 1
    assert means.count[band] == 2 and means.reported[band]
    assert np.isnan(means.mean[band]) == (text == b"-1.#INDe+000")
