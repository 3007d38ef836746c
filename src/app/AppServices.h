#pragma once
// The platform's window system and services as the application receives them from main.
class Port;
class HttpClient;
class AsyncHttpClient;
class XmlDocumentFactory;
class PngDecoder;
class Codepage;
class ResourceRegistry;
class LoginStart;
class QuietWatch;

struct AppServices {
  Port& port;
  // For callers that wait; the program itself reads and posts through the two below.
  HttpClient& http;
  // The main window's feed reads, one at a time.
  AsyncHttpClient& reads;
  // The answer posts of the answer balloons.
  AsyncHttpClient& posts;
  const XmlDocumentFactory& xml;
  const PngDecoder& png;
  const Codepage& codepage;
  const ResourceRegistry& resources;
  // Start at login; the menus offer it only when the platform has it.
  LoginStart* loginStart = nullptr;
  // When the user must not be interrupted; without it, only "おやすみモード" makes the mascot
  // quiet.
  QuietWatch* quiet = nullptr;
};
