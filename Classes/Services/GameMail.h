#pragma once

// The bridge to the Java side's mail composer.

// Releases what the mail bridge holds when the application ends; it holds nothing.
void DestroyGameMail();
