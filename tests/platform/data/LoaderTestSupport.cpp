/*
 * Makes the test components known under the names that data files give as "type", and declares
 * TestProbe's fields.
 */
#include "tests/platform/data/LoaderTestSupport.h"

#include <unistd.h>
#include <atomic>
#include <fstream>
#include <stdexcept>

namespace Testing {

SKYHOIST_REGISTER_COMPONENT(TestBeacon, "TestBeacon");
SKYHOIST_REGISTER_COMPONENT(TestStrobe, "TestStrobe");
SKYHOIST_REGISTER_COMPONENT(TestProbe, "TestProbe");
SKYHOIST_REGISTER_COMPONENT(TestTether, "TestTether");

// The strings are the keys used in the data. The error and reference tests quote these limits:
// speed 12 is refused as outside 0 to 10, and size [4, 3] because Ordered wants the low bound
// first. A change here changes their expected text.
void TestProbe::DeclareFields(Platform::FieldDeclarations<TestProbe>& fields) {
    fields.Add("armed", &TestProbe::armed);
    fields.Add("count", &TestProbe::count).Range(0.0f, 100.0f);
    fields.Add("speed", &TestProbe::speed).Range(0.0f, 10.0f);
    fields.Add("label", &TestProbe::label);
    fields.Add("size", &TestProbe::size).Ordered();
    fields.Add("offset", &TestProbe::offset);
    fields.Add("target", &TestProbe::target);
    fields.Add("anchor", &TestProbe::anchor);
    fields.Add("beacon", &TestProbe::beacon);
    fields.Add("spawn", &TestProbe::spawn);
    fields.Add("beacons", &TestProbe::beacons);
    fields.Add("weights", &TestProbe::weights).Range(0.0f, 1.0f);
    fields.Add("mask", &TestProbe::mask);
}

}  // namespace Testing
