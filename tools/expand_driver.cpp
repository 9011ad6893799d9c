// Expands `#[corresponds(ARG)]` on an item read from a file (or standard
// input) and prints the outcome.
//   tavrix-expand ARG [FILE]
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>

#include "expand_text.h"

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::cerr << "usage: tavrix-expand ARG [FILE]\n";
    return 2;
  }
  std::stringstream buf;
  if (argc == 3) {
    std::ifstream in(argv[2], std::ios::binary);
    if (!in) {
      std::cerr << "cannot read " << argv[2] << "\n";
      return 2;
    }
    buf << in.rdbuf();
  } else {
    buf << std::cin.rdbuf();
  }
  tvx::text::Outcome o = tvx::text::expand(argv[1], buf.str());
  switch (o.status) {
    case tvx::text::Outcome::Expanded:
      std::cout << o.output << "\n";
      return 0;
    case tvx::text::Outcome::Rejected:
      std::cout << "error at " << o.start << " / " << o.end << ": " << o.message << "\n";
      return 1;
    case tvx::text::Outcome::Failed:
      std::cout << "failed: " << o.message << "\n";
      return 3;
    case tvx::text::Outcome::BadText:
      std::cerr << "cannot lex: " << o.message << "\n";
      return 2;
  }
  return 2;
}
