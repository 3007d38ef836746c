#pragma once
// The program's built-in data from its own module's resources: the images of type "PNG" under
// their frame names and the animation document of type "XML" named "AnimaXML". Names are code
// page 932 and matched as Windows matches resource names (ASCII letters in any case).
#include "services/ResourceRegistry.h"

class Win32ResourceRegistry final : public ResourceRegistry {
 public:
  // The resources of `module`, an HMODULE; null for the program itself.
  explicit Win32ResourceRegistry(void* module = nullptr) : module_(module) {}

  std::optional<std::span<const std::uint8_t>> Find(std::string_view type,
                                                    std::string_view name) const override;

 private:
  void* module_;
};
