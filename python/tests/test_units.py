# units() reads a unit as the programs read --units: the same amplitude, PSD and
# rms units, and the same words on standard error as psdbands-envelope says, with
# 'units' for '--units'.
import pytest

import psdbands

CASES = [
    # given           amplitude  psd               rms            read back
    ("g",             "g",       "g\u00b2/Hz",     "g rms",       False),
    ("m/s\u00b2",     "m/s\u00b2", "(m/s\u00b2)\u00b2/Hz", "m/s\u00b2 rms", False),
    ("g^2/Hz",        "g",       "g\u00b2/Hz",     "g rms",       True),
    ("g**2/Hz",       "g",       "g\u00b2/Hz",     "g rms",       True),
    ("g\u00b2/Hz",    "g",       "g\u00b2/Hz",     "g rms",       True),
    ("EU2/Hz",        "EU",      "EU\u00b2/Hz",    "EU rms",      True),
    ("(m/s^2)^2/Hz",  "m/s^2",   "(m/s^2)\u00b2/Hz", "m/s^2 rms", True),
]


@pytest.mark.parametrize("given, amplitude, psd, rms, reread", CASES)
def test_units_as_the_programs_read_them(tmp_path, run_program, given, amplitude, psd, rms, reread):
    units = psdbands.units(given)
    assert (units.amplitude, units.psd, units.rms) == (amplitude, psd, rms)
    (tmp_path / "run.txt").write_bytes(b"100 1\n200 2\n")
    done = run_program("PSDBANDS_ENVELOPE_EXE", "--units", given, "run.txt")
    assert done.returncode == 0
    said = done.stderr.decode().splitlines()
    if reread:
        assert units.note.startswith(f"units '{given}' is read as the amplitude unit {amplitude}")
        assert said == ["psdbands-envelope: --" + units.note]
    else:
        assert units.note == ""
        assert said == []


def test_empty_units_refused():
    with pytest.raises(ValueError, match="must not be empty"):
        psdbands.units("")
