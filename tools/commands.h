// The subcommands of aurelophon-tool. Each takes the arguments after its name and
// returns the process exit status: 0 done, 2 invalid arguments or input.
#pragma once

#include <span>
#include <string_view>

int generateCommand(std::span<const std::string_view> args);
int playCommand(std::span<const std::string_view> args);
int layoutCommand(std::span<const std::string_view> args);
int drawCommand(std::span<const std::string_view> args);
