#pragma once

// The bridge to the Java side's mail composer.

// Opens the platform's mail composer with the address, subject and body filled in (null texts as empty
// ones); the player sends it. False when the Java side has no such method, and then nothing happens.
bool GameSendMail(const char* address, const char* subject, const char* body);

// Releases what the mail bridge holds when the application ends; it holds nothing.
void DestroyGameMail();
