// The service reader inside the whole reading routine: a run-time failure
// while it reads is code 25 and leaves neither text source behind.
#include <gtest/gtest.h>

#include "service_fixture.h"
#include "service_reader/reading.h"

namespace brevanto::testing {
namespace {

class ReadingTest : public ServiceReaderTest {
 protected:
  void run(const char* service) {
    fs.files()[b.paths.line_description] =
        crlf("[generale]\nlunghezza percorso, 19000\n[curve]\npendenza, 0, 0\n[fine]\n");
    if (service != nullptr) put_service(service);
    memorizza_dati(b, fs);
  }
  bool sources_left() {
    return service_exists() || fs.files().count(b.paths.line_description) != 0;
  }
};

TEST_F(ReadingTest, AnAcceptedServiceDescriptionIsDeleted) {
  run("[generale]\nsabbia, 100\nvelocita, 0, 90\n[fine]\n");
  EXPECT_EQ(b.status.code, 0);
  EXPECT_EQ(b.N, 520);
  EXPECT_EQ(cell(517).velocita, 18);
  EXPECT_FALSE(sources_left());
}

TEST_F(ReadingTest, ARunTimeFailureIsCode25AndDeletesTheServiceDescription) {
  for (const char* service :
       {"[generale]\nsabbia, 40000\n[fine]\n",                            // number too wide
        "[generale]\norologio, 7, 0\n",                                   // values past the end
        "[generale]\nvelocita, 0, 1280\n[fine]\n",                        // speed byte
        "[generale]\nsegnale, -100, 1,1,1,1,0, 1,1,1,1, 0\n[fine]\n"}) {  // cell -1
    b.status = BuildStatus{};
    run(service);
    EXPECT_EQ(b.status.code, 25) << service;
    EXPECT_FALSE(sources_left()) << service;
  }
}

TEST_F(ReadingTest, AMissingServiceDescriptionIsCode25) {
  run(nullptr);
  EXPECT_EQ(b.status.code, 25);
  EXPECT_FALSE(sources_left());
}

}  // namespace
}  // namespace brevanto::testing
