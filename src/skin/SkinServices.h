#pragma once
// What a skin and its frame images need of the platform, handed down from main.
class ResourceRegistry;
class PngDecoder;
class XmlDocumentFactory;
class Codepage;
class Clock;

struct SkinServices {
  const ResourceRegistry& resources;
  const PngDecoder& png;
  const XmlDocumentFactory& xml;
  const Codepage& codepage;
  const Clock& clock;
};
