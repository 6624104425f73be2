/*
 * Sorts a configuration code once, at construction, into the target and number that applyTo and
 * the surfaces then act on.
 */
#include "host/ConfigureCode.h"

#include "platform/parse.h"

ConfigureCode::ConfigureCode(std::string code) : code_(std::move(code)) {
    auto pieces = vz::split(code_, "_");
    if (pieces.size() < 4) return;
    number_ = vz::parseInt(pieces[2]);
    const bool color = pieces[1] == "color";
    if (pieces[0] == "ex" && color) target_ = Target::Body;
    if (pieces[0] == "in" && color) target_ = Target::Interior;
    // Wheels and pedal go by the first piece alone.
    if (pieces[0] == "wheels") target_ = Target::Wheels;
    if (pieces[0] == "pedal") target_ = Target::Pedal;
}
