#pragma once
// The platform's window system and services as the application receives them from main.
class Port;
class HttpClient;
class XmlDocumentFactory;
class PngDecoder;
class Codepage;
class ResourceRegistry;

struct AppServices {
  Port& port;
  HttpClient& http;
  const XmlDocumentFactory& xml;
  const PngDecoder& png;
  const Codepage& codepage;
  const ResourceRegistry& resources;
};
