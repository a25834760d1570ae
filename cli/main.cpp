#include <CLI/CLI.hpp>

#include <cstdio>
#include <fstream>

#include "tools/sample/sample_generator.h"

int main(int argc, char** argv) {
    CLI::App app{"kovl-cli: the KOVL recorder tools without a window"};
    app.require_subcommand(1);

    auto* sample = app.add_subcommand("sample", "Write a generated sample recording");
    std::uint32_t seed = 1;
    std::string output;
    bool full = false;
    sample->add_option("--seed", seed, "Generator seed");
    sample->add_option("-o,--output", output, "Output .bbu file")->required();
    sample->add_flag("--full", full, "Fill every ring slot and the whole operation log");

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        const int code = app.exit(e);
        return code == 0 ? 0 : 2;
    }

    if (sample->parsed()) {
        const auto image = kovl::GenerateSampleImage({seed, full});
        std::ofstream out(output, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(image.bytes.data()),
                  static_cast<std::streamsize>(image.bytes.size()));
        if (!out) {
            std::fprintf(stderr, "Не удалось записать файл %s\n", output.c_str());
            return 4;
        }
    }
    return 0;
}
