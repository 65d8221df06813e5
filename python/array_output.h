// Values from the core handed to Python as NumPy arrays: a vector's memory is
// taken over by the array rather than copied.
#pragma once

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

namespace psdbands::python {

// An array over values' own memory, which the array keeps alive.
template <typename T> pybind11::array_t<T> owning_array(std::vector<T>&& values) {
    auto owned = std::make_unique<std::vector<T>>(std::move(values));
    const std::size_t size = owned->size();
    const T* data = owned->data();
    pybind11::capsule owner(owned.get(), [](void* p) { delete static_cast<std::vector<T>*>(p); });
    owned.release();  // the capsule deletes it from here on
    return pybind11::array_t<T>(size, data, owner);
}

// One field of every row as an array: get(row) for each row, in order.
template <typename T, typename Row, typename Get>
pybind11::array_t<T> column_of(const std::vector<Row>& rows, Get get) {
    std::vector<T> values;
    values.reserve(rows.size());
    for (const Row& row : rows) values.push_back(get(row));
    return owning_array(std::move(values));
}

// An array of count values copied from values.
template <typename T> pybind11::array_t<T> copied_array(const T* values, std::size_t count) {
    return pybind11::array_t<T>(count, values);
}

}  // namespace psdbands::python
