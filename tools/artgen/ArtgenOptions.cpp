/*
 * Binds four options to the fields of an ArtgenCommand that CLI11 fills while parsing, so the
 * command must outlive the parse; only --out is required, and the other fields stay empty when not
 * given.
 */
#include "ArtgenOptions.h"

namespace artgen {

void AddArtgenOptions(CLI::App& app, ArtgenCommand& command) {
  app.add_option("--out", command.out, "write animation.xml and frames/ into DIR")
      ->type_name("DIR")
      ->required();
  app.add_option("--sheets", command.sheets, "also write one contact sheet per family into DIR")
      ->type_name("DIR");
  app.add_option("--icons", command.icons, "also write the program's icon as DIR/hicolor/*/apps/")
      ->type_name("DIR");
  app.add_option("--only", command.only, "draw only the frames of one family")->type_name("FAMILY");
}

}  // namespace artgen
