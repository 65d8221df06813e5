# read(), envelope() and check() on measured files as analysers write them:
# delimited text with a column choice, and universal files (records of dataset 58,
# ASCII and binary, written here from known values), one result per spectral record;
# the same spectrum in every layout gives the same arrays; refusals and their words.
import struct

import numpy as np
import pytest

import psdbands

# 300 points from 20 Hz every 2.5 Hz, PSD values k/1024: the same doubles in every
# layout below, single precision included.
FREQUENCY = [20.0 + 2.5 * k for k in range(300)]
PSD = [(1 + (k * 5) % 7) / 1024.0 for k in range(300)]


def uff_header(id_line, function_type, ordinate_type, count, even, units):
    axis = "%10d%5d%5d%5d %-20s %-20s"
    return [
        id_line, "NONE", "01-JAN-24 10:00:00", "NONE", "NONE",
        "%5d%10d%5d%10d %-10s%10d%4d %-10s%10d%4d" % (function_type, 1, 1, 0, "NONE", 1, 3, "NONE", 1, 3),
        "%10d%10d%10d%13.5E%13.5E%13.5E" % (ordinate_type, count, 1 if even else 0, 20.0 if even else 0.0,
                                             2.5 if even else 0.0, 0.0),
        axis % (18, 0, 0, 0, "Frequency", "Hz"),
        axis % (12, 0, 0, 0, "PSD", units),
        axis % (0, 0, 0, 0, "NONE", "NONE"),
        axis % (0, 0, 0, 0, "NONE", "NONE"),
    ]


def uff_ascii(id_line="Ch 1 PSD", psd=PSD, function_type=9, units="g^2/Hz", imaginary=None):
    """A dataset 58 in ASCII: real double precision, even (4E20.12), or complex
    double (type 6) when imaginary parts are given."""
    values = psd if imaginary is None else [v for pair in zip(psd, imaginary) for v in pair]
    lines = ["    -1", "    58"] + uff_header(id_line, function_type, 4 if imaginary is None else 6, len(psd),
                                             True, units)
    lines += ["".join("%20.12E" % v for v in values[k:k + 4]) for k in range(0, len(values), 4)]
    return ("\n".join(lines + ["    -1"]) + "\n").encode()


def uff_binary(id_line="Ch 1 PSD", psd=PSD):
    """A dataset 58b: real single precision, uneven (x, y pairs), big endian."""
    data = b"".join(struct.pack(">ff", f, p) for f, p in zip(FREQUENCY, psd))
    opening = "%6d%c%6d%6d%12d%12d%6d%6d%12d%12d" % (58, "b", 2, 2, 11, len(data), 0, 0, 0, 0)
    header = "\n".join(["    -1", opening] + uff_header(id_line, 9, 2, len(psd), False, "g^2/Hz")) + "\n"
    return header.encode() + data + b"\n    -1\n"


def text(line_format, decimal_comma=False):
    body = "".join(line_format % (f, p) for f, p in zip(FREQUENCY, PSD))
    return (body.replace(".", ",") if decimal_comma else body).encode()


# name, the file's bytes, read()'s options
LAYOUTS = [
    ("bare pairs",           text("%.17g %.17g\n"), {}),
    ("CSV, header, footer",  b"Frequency (Hz),PSD (g^2/Hz)\n" + text("%.10g,%.10g\n") + b"END\n", {}),
    ("semicolons, commas",   text("%.10g;%.10g\r\n", decimal_comma=True), {}),
    ("columns by name",      b"f\tx\tpsd\n" + text("%.10g\t7\t%.10g\n"), {"columns": "f,psd"}),
    ("universal ASCII",      uff_ascii(), {"record": 1}),
    ("universal binary",     uff_binary(), {"record": 1}),
]


@pytest.mark.parametrize("data, options", [case[1:] for case in LAYOUTS], ids=[case[0] for case in LAYOUTS])
def test_one_spectrum_in_every_layout_gives_the_same_arrays(tmp_path, data, options):
    path = tmp_path / "run.dat"
    path.write_bytes(data)
    result = psdbands.read(path, **options)
    assert (result.stop, result.message) == ("end_of_input", "")
    np.testing.assert_array_equal(result.frequency, FREQUENCY)
    np.testing.assert_array_equal(result.psd, PSD)
    reference = psdbands.band_means(FREQUENCY, PSD)
    np.testing.assert_array_equal(psdbands.band_means(result.frequency, result.psd).mean, reference.mean)


def test_columns_by_number_name_or_pair(tmp_path):
    path = tmp_path / "run.tsv"
    path.write_bytes(b"f\tch1\tch2 (g^2/Hz)\n100\t0.5\t1\n200\t0.25\t2\n")
    for columns in ("1,3", (1, 3), (1, "ch2"), "f,CH2", ["f", 3]):
        result = psdbands.read(path, columns=columns)
        assert (list(result.psd), result.label, result.unit) == ([1.0, 2.0], "ch2 (g^2/Hz)", "g^2/Hz"), columns
        assert result.notes == [f"{path}: skipped 1 header line before the data on line 2: 'f\\tch1\\tch2 (g^2/Hz)'"]
    first_two = psdbands.read(path)
    assert list(first_two.psd) == [0.5, 0.25]
    assert first_two.notes[1] == (f"{path}: 3 columns; the frequency is column 1 ('f') and the PSD column 2 "
                                  "('ch1'); choose others with --columns A,B")


# columns=, the exception, words its text holds
COLUMN_ERRORS = [
    ("1",        ValueError, "'1' does not choose two columns"),
    ((0, 2),     ValueError, "each a number from 1 or a name"),
    ((1, ""),    ValueError, "does not choose two columns"),
    ((1, 2, 3),  TypeError,  "columns takes 'A,B' or a pair of numbers or names"),
    ((1, 2.0),   TypeError,  "columns takes numbers or names"),
    ((True, 2),  TypeError,  "columns takes numbers or names"),
    ("f,nope",   ValueError, "no column is named 'nope'; line 1 names 'f', 'ch1' and 'ch2'"),
]


@pytest.mark.parametrize("columns, error, words", COLUMN_ERRORS)
def test_column_choices_refused(tmp_path, columns, error, words):
    path = tmp_path / "run.tsv"
    path.write_bytes(b"f\tch1\tch2\n100\t0.5\t1\n")
    with pytest.raises(error) as raised:
        psdbands.read(path, columns=columns)
    assert words in str(raised.value)


@pytest.fixture
def flight(tmp_path):
    """A time history, two spectra (ASCII, binary) and a complex record with an
    imaginary part: records 1 to 4."""
    path = tmp_path / "flight.uff"
    imaginary = [0.0] * len(PSD)
    imaginary[9] = 1e-3
    path.write_bytes(uff_ascii("Ch 1 time", [0.1, 0.2], function_type=1, units="g") + uff_ascii("Ch 2 PSD") +
                     uff_binary("Ch 3 PSD", [2 * p for p in PSD]) + uff_ascii("Ch 4 PSD", imaginary=imaginary))
    return path


def test_a_universal_file_gives_a_list_of_its_spectral_records(flight):
    results = psdbands.read(flight)
    assert [(r.name, r.record, r.label, r.unit, r.stop) for r in results] == [
        (f"{flight}#2", 2, "Ch 2 PSD", "g^2/Hz", "end_of_input"),
        (f"{flight}#3", 3, "Ch 3 PSD", "g^2/Hz", "end_of_input"),
        (f"{flight}#4", 4, "Ch 4 PSD", "g^2/Hz", "refused"),
    ]
    np.testing.assert_array_equal(results[1].psd, [2 * p for p in PSD])
    assert results[2].message == (f"{flight}#4 ('Ch 4 PSD'): point 10 (42.5 Hz) has an imaginary part of 0.001; a "
                                  "spectral density is real, so the record is not read")
    assert len(results[2].frequency) == 0
    assert results[0].notes == [f"{flight}: skipped 1 record of other functions (#1 time response), which hold "
                                "no spectral density"]
    # The tuple keeps its six fields.
    frequency, psd, stop, line, column, message = results[0]
    assert stop == "end_of_input"


def test_a_record_chosen_gives_one_result(flight):
    by_name = psdbands.read(f"{flight}#3")
    by_option = psdbands.read(flight, record=3)
    for result in (by_name, by_option):
        assert (result.name, result.label) == (f"{flight}#3", "Ch 3 PSD")
        np.testing.assert_array_equal(result.psd, [2 * p for p in PSD])


# read()'s arguments after the file, words of the ValueError
RECORD_REFUSALS = [
    ({"record": 1},  "#1 ('Ch 1 time'): function type 1 (time response), not a spectral density; it is not read"),
    ({"record": 4},  "#4 ('Ch 4 PSD'): point 10 (42.5 Hz) has an imaginary part of 0.001"),
    ({"record": 9},  "holds 4 function records; there is no record 9"),
    ({"record": 0},  "record counts from 1; got 0"),
]


@pytest.mark.parametrize("options, words", RECORD_REFUSALS)
def test_records_refused(flight, options, words):
    with pytest.raises(ValueError) as raised:
        psdbands.read(flight, **options)
    assert words in str(raised.value)


def test_envelope_and_check_take_every_record(flight, tmp_path, examples):
    result = psdbands.envelope([flight, (FREQUENCY, PSD)])
    assert result.names == [f"{flight}#2 ('Ch 2 PSD')", f"{flight}#3 ('Ch 3 PSD')", f"{flight}#4 ('Ch 4 PSD')",
                            "spectra[1]"]
    assert list(result.used) == [True, True, False, True]
    assert set(result.maximum_index) == {1}  # record 3 holds twice the others
    assert result.messages[0].startswith(f"{flight}: skipped 1 record")
    assert result.messages[1].endswith(f"; {flight}#4 ('Ch 4 PSD') is left out of the envelope")

    profile = examples / "example_profile.txt"
    checks = psdbands.check(flight, profile, record=2), psdbands.check(f"{flight}#3", profile)
    assert [c.name for c in checks] == [f"{flight}#2 ('Ch 2 PSD')", f"{flight}#3 ('Ch 3 PSD')"]
    np.testing.assert_array_equal(checks[1].measured, 2 * checks[0].measured)
    with pytest.raises(ValueError, match="imaginary part"):
        psdbands.check(flight, profile)
    (tmp_path / "two.uff").write_bytes(uff_ascii("A") + uff_binary("B"))
    both = psdbands.check(tmp_path / "two.uff", profile)
    assert [c.name for c in both] == [f"{tmp_path}/two.uff#1 ('A')", f"{tmp_path}/two.uff#2 ('B')"]
    np.testing.assert_array_equal(both[0].deviation_db, both[1].deviation_db)


# text, stop, line, column
TEXT_STOPS = [
    (b"f,p\n100,0.5\n105,n/a\n200,1\n", "not_a_number",   3, 5),
    (b"100;0,5\n105\n200;1\n",           "missing_column", 2, 1),
    (b"100,0.5\n105,0.7\nEND\n",         "end_of_input",   None, None),
    # A line that opens like a number is data gone wrong, never a footer: cut at
    # 64 KiB, tab-indented after a stop, or parted by another delimiter.
    (b"100,0.5\n105,0.7\n106," + b"1" * 70000 + b"\n",              "long_line",       3, 1),
    (b"\t100 0.01\n\t101 0.01\nx\n\t103 0.01\n\t104 0.01\n",        "stray_character", 3, 1),
    (b"f\tp\n100\t0.01\n101 0.01\n102 0.01\n",                      "not_a_number",    3, 1),
    (b"f,p\n999.5,0.04\n\"1,000\",0.04\n",                          "not_a_number",    3, 2),
]


@pytest.mark.parametrize("data, stop, line, column", TEXT_STOPS)
def test_where_text_stops(tmp_path, data, stop, line, column):
    path = tmp_path / "run.csv"
    path.write_bytes(data)
    result = psdbands.read(path)
    assert (result.stop, result.line, result.column) == (stop, line, column)
    assert result.message.startswith(f"{path}:{line}:{column}: ") if line else result.message == ""


def test_hints_are_notes(tmp_path):
    path = tmp_path / "run.csv"
    path.write_bytes(b"".join(b"%g,%g\n" % (20 + k, -50 + k) for k in range(30)))
    notes = psdbands.read(path).notes
    assert len(notes) == 1 and "most likely levels in dB" in notes[0]


# Thousands separators where nothing else can be meant are read, and said once.
THOUSANDS = [
    (b"f;p\n999,5;0,04\n1 000,0;0,04\n1 000,5;0,04\n",                "3:1: '1 000,0' has a space"),
    (b"f;p\n999,5;0,04\n1\xc2\xa0000,0;0,04\n1\xc2\xa0000,5;0,04\n",  "has a no-break space"),
    (b"f;p\n999,5;0,04\n1.000,0;0,04\n1.000,5;0,04\n",                "3:1: '1.000,0' has '.'"),
    (b'f,p\n999.5,0.04\n"1,000.0",0.04\n"1,000.5",0.04\n',            "3:2: '1,000.0' has ','"),
]


@pytest.mark.parametrize("data, words", THOUSANDS)
def test_thousands_separators_are_read_and_said(tmp_path, data, words):
    path = tmp_path / "run.csv"
    path.write_bytes(data)
    result = psdbands.read(path)
    assert (result.stop, result.message) == ("end_of_input", "")
    np.testing.assert_array_equal(result.frequency, [999.5, 1000.0, 1000.5])
    assert len(result.notes) == 2 and words in result.notes[1]


def test_binary_values_that_are_no_numbers_are_refused(tmp_path):
    frequency = [20.0, float("nan"), 25.0]
    data = b"".join(struct.pack(">ff", f, 0.5) for f in frequency)
    opening = "%6d%c%6d%6d%12d%12d%6d%6d%12d%12d" % (58, "b", 2, 2, 11, len(data), 0, 0, 0, 0)
    header = "\n".join(["    -1", opening] + uff_header("NaN", 9, 2, 3, False, "g^2/Hz")) + "\n"
    path = tmp_path / "nan.uff"
    path.write_bytes(header.encode() + data + b"\n    -1\n")
    with pytest.raises(ValueError, match="point 2 has a frequency of NaN"):
        psdbands.read(path, record=1)
