# welch() against scipy.signal.welch for each window, detrend and overlap, the
# degrees of freedom against an independent count, a file read as psdbands-psd
# reads it, and the refusals.
import wave

import numpy as np
import pytest
import scipy.signal

import psdbands

pytestmark = pytest.mark.skipif(not hasattr(psdbands, "welch"),
                                reason="built without psdbands-psd's library (FFTW3, libsndfile)")

CASES = [
    # window      detrend     nperseg noverlap fs
    ("hann",      "constant", 256,    None,    1000.0),
    ("hamming",   "linear",   1000,   750,     51200.0),
    ("blackman",  "none",     333,    0,       1.0),
    ("flattop",   "constant", 512,    511,     8192.0),
    ("boxcar",    False,      255,    100,     48000.0),
]


def dof(window, step, averages):
    n = len(window)
    power = float(window @ window)
    total = sum((1 - j / averages) * (float(window[: n - j * step] @ window[j * step:]) / power) ** 2
                for j in range(1, averages) if j * step < n)
    return 2 * averages / (1 + 2 * total)


@pytest.mark.parametrize("window, detrend, nperseg, noverlap, fs", CASES)
def test_welch_is_scipys(window, detrend, nperseg, noverlap, fs):
    rng = np.random.default_rng(nperseg)
    t = np.arange(20000) / fs
    x = rng.standard_normal(t.size) + 3 * np.sin(2 * np.pi * 0.17 * fs * t) + 40 * t * fs / t.size
    got = psdbands.welch(x, fs, nperseg=nperseg, noverlap=noverlap, window=window, detrend=detrend)
    f, p = scipy.signal.welch(x, fs, window=window, nperseg=nperseg, noverlap=noverlap,
                              detrend=False if detrend == "none" else detrend)
    np.testing.assert_allclose(got.frequency, f, rtol=1e-12, atol=0)
    np.testing.assert_allclose(got.psd, p, rtol=1e-12, atol=1e-12 * p.max())
    step = nperseg - (nperseg // 2 if noverlap is None else noverlap)
    averages = (x.size - (nperseg - step)) // step
    assert got.averages == averages
    assert got.degrees_of_freedom == pytest.approx(dof(scipy.signal.get_window(window, nperseg), step, averages),
                                                   rel=1e-12)


def test_resolution_sets_the_segment_and_lists_take_float64():
    x = list(np.random.default_rng(1).standard_normal(5000))
    got = psdbands.welch(x, 1024.0, resolution=8)
    f, p = scipy.signal.welch(np.array(x), 1024.0, nperseg=128)
    np.testing.assert_allclose(got.psd, p, rtol=1e-12, atol=1e-12 * p.max())


def test_a_wav_file_gives_one_psd_per_channel(tmp_path):
    rng = np.random.default_rng(2)
    frames = rng.integers(-20000, 20000, size=(6000, 2)).astype("<i2")
    with wave.open(str(tmp_path / "run.wav"), "wb") as file:
        file.setnchannels(2)
        file.setsampwidth(2)
        file.setframerate(8000)
        file.writeframes(frames.tobytes())
    got = psdbands.welch(tmp_path / "run.wav", nperseg=512)
    assert [g.name for g in got] == [f"{tmp_path / 'run.wav'}: channel 1", f"{tmp_path / 'run.wav'}: channel 2"]
    for channel, result in enumerate(got):
        f, p = scipy.signal.welch(frames[:, channel] / 32768.0, 8000.0, nperseg=512)
        np.testing.assert_allclose(result.psd, p, rtol=1e-12, atol=1e-12 * p.max())


@pytest.mark.parametrize("x, kwargs, words", [
    (np.ones(100), dict(fs=10.0), "100 samples, fewer than one segment of 256"),
    (np.array([1.0, np.nan, 2.0, 3.0]), dict(fs=10.0, nperseg=2), "sample 2 is NaN"),
    (np.ones(1000), dict(fs=0.0), "fs must be above 0"),
    (np.ones(1000), dict(fs=-5.0), "fs must be above 0"),
    (np.ones(1000), dict(fs=10.0, window="kaiser"), "window must be"),
    (np.ones(1000), dict(fs=10.0, nperseg=100, noverlap=100), "noverlap must lie"),
    (np.ones(1000), dict(fs=10.0, nperseg=100, resolution=1.0), "not both"),
    (np.ones(1000), dict(), "fs is needed"),
])
def test_refusals(x, kwargs, words):
    with pytest.raises(ValueError, match=words):
        psdbands.welch(x, **kwargs)
