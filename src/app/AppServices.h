#pragma once
// The platform's window system and services as the application receives them from main.
class Port;
class HttpClient;
class XmlDocumentFactory;
class PngDecoder;
class Codepage;
class ResourceRegistry;
class LoginStart;

struct AppServices {
  Port& port;
  HttpClient& http;
  const XmlDocumentFactory& xml;
  const PngDecoder& png;
  const Codepage& codepage;
  const ResourceRegistry& resources;
  // Start at login; the menus offer it only when the platform has it.
  LoginStart* loginStart = nullptr;
};
