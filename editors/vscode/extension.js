// Starts `scenario-tool lsp` for the scenario sources of the workspace; the
// program is the setting scenarioTool.path (a name on PATH or a full path).
const vscode = require('vscode');
const { LanguageClient } = require('vscode-languageclient/node');

let client;

function serverOptions() {
  const command = vscode.workspace.getConfiguration('scenarioTool').get('path') || 'scenario-tool';
  return { command, args: ['lsp'] };
}

async function start() {
  client = new LanguageClient('scenarioTool', 'scenario-tool', serverOptions(), {
    documentSelector: [
      { scheme: 'file', language: 'scenario-line' },
      { scheme: 'file', language: 'scenario-service' },
    ],
  });
  await client.start();
}

async function activate(context) {
  context.subscriptions.push(
    vscode.workspace.onDidChangeConfiguration(async (event) => {
      if (!event.affectsConfiguration('scenarioTool.path')) return;
      if (client) await client.stop();
      await start();
    }),
  );
  await start();
}

async function deactivate() {
  if (client) await client.stop();
}

module.exports = { activate, deactivate };
