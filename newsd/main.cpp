// mobbit-newsd: the news server the mascot reads its notices and questions from.
#include <iostream>
#include <string>
#include <vector>

#include "NewsdCommand.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return NewsdCommand(std::cout, std::cerr).Run(args);
}
