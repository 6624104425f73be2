// make_samples <samples dir> <listing file>: writes the sample scene packages and their listing.
// The output depends on nothing but this program, so the committed files can be checked by
// running it again.
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "samples_doc.h"
#include "vehicle_package.h"
#include "wrap_image.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: make_samples <samples dir> <listing file>\n";
        return 2;
    }
    try {
        samples::Package vehicle = samples::makeVehiclePackage();
        const std::string listing = samples::samplesListing({&vehicle});
        std::filesystem::create_directories(argv[1]);
        vehicle.write(argv[1]);
        samples::writeWrapImage(argv[1]);
        std::ofstream doc(argv[2], std::ios::binary | std::ios::trunc);
        doc << listing;
        if (!doc) throw std::runtime_error(std::string("cannot write ") + argv[2]);
    } catch (const std::exception& e) {
        std::cerr << "make_samples: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
