// Universal files written by the tests from values they know: dataset 58 records in
// ASCII, with the Fortran formats of each of the eight cases, and in binary (58b),
// in either byte order; and other datasets to be skipped.
#pragma once

#include <string>
#include <vector>

namespace psdbands::test {

struct UffRecord {
    std::string id_line = "Ch 1 PSD";
    int function_type = 9;
    int ordinate_type = 4;  // 2 real single, 4 real double, 5 complex single, 6 complex double
    bool even = true;
    double minimum = 5.0;  // even spacing
    double increment = 0.5;
    std::vector<double> abscissa;   // uneven spacing: one per point
    std::vector<double> real;       // the ordinates
    std::vector<double> imaginary;  // complex ordinates; zeros where empty
    int quantity = 12;              // record 9's specific data type
    std::string numerator_units = "g^2/Hz";
    std::string denominator_units = "NONE";
    std::string abscissa_units = "Hz";  // record 8's units label
    // Written in place of record 7, and of the values, when not empty.
    std::string record7;
    std::string values_text;
    // 58b: the data's bytes its opening line declares, when not -1 (else the
    // bytes written).
    long long data_bytes = -1;
};

// "    -1", "    58", records 1 to 11 and the values as Fortran writes them, "    -1".
std::string uff_ascii(const UffRecord& record, const std::string& line_end = "\n");

// The same as dataset 58b: the values as IEEE 754 numbers of the ordinate's
// precision, little endian unless big_endian; float_format 2 unless set.
std::string uff_binary(const UffRecord& record, bool big_endian = false, const std::string& line_end = "\n",
                       int float_format = 2);

// Another dataset: its number and lines between the marks.
std::string uff_dataset(int number, const std::vector<std::string>& lines);

}  // namespace psdbands::test
