-- Neovim's own LSP client against `scenario-tool lsp`, started by the
-- documented recipe (init.lua): diagnostics with their ranges and messages,
-- the outline, and the quick fix that makes one go.
local work = os.getenv('SCENARIO_WORK')
local failures = {}

local function check(ok, what)
  if not ok then table.insert(failures, what) end
end

local function finish()
  if #failures > 0 then
    io.stdout:write('FAILED:\n' .. table.concat(failures, '\n') .. '\n')
    vim.cmd('cquit 1')
  end
  io.stdout:write('ok\n')
  vim.cmd('qall!')
end

local function by_code(buf, code)
  for _, d in ipairs(vim.diagnostic.get(buf)) do
    local lsp = d.user_data and d.user_data.lsp or {}
    if lsp.code == code then return d end
  end
  return nil
end

-- The id of the scenario-tool client attached to `buf`, on 0.7 and later.
local function attached(buf)
  if vim.lsp.get_clients then
    local clients = vim.lsp.get_clients({ bufnr = buf, name = 'scenario-tool' })
    return clients[1] and clients[1].id
  end
  for id, client in pairs(vim.lsp.buf_get_clients(buf)) do
    if client.name == 'scenario-tool' then return id end
  end
  return nil
end

local function run()
  vim.cmd('edit ' .. work .. '/Prova_P1-.txt')
  local buf = vim.api.nvim_get_current_buf()
  vim.wait(10000, function() return attached(buf) ~= nil end, 20)
  local client_id = attached(buf)
  check(client_id ~= nil, 'the recipe started no server for the service description')
  -- The line description of the same folder shares the client.
  vim.cmd('split ' .. work .. '/Prova_linea.txt')
  local line_buf = vim.api.nvim_get_current_buf()
  vim.wait(10000, function() return attached(line_buf) ~= nil end, 20)
  check(attached(line_buf) == client_id, 'the line description has a client of its own')
  vim.cmd('close')

  local arrived = vim.wait(20000, function() return #vim.diagnostic.get(buf) >= 2 end, 20)
  check(arrived, 'no diagnostics arrived')
  local typo = by_code(buf, 'near-keyword')
  check(typo ~= nil, 'no diagnostic of the mistyped keyword')
  if typo then
    check(typo.lnum == 22 and typo.col == 0 and typo.end_lnum == 22 and typo.end_col == 6,
          'mistyped keyword at ' .. typo.lnum .. ':' .. typo.col .. '-' .. typo.end_col)
    check(typo.severity == vim.diagnostic.severity.WARN, 'the mistyped keyword is no warning')
    check(typo.message == "'segnal' is no keyword and is ignored; did you mean 'segnale'?",
          'message: ' .. typo.message)
  end
  local missing = by_code(buf, 'too-few-values')
  check(missing ~= nil, 'no diagnostic of the missing value')
  if missing then
    check(missing.lnum == 23 and missing.col == 0 and missing.end_col == 7,
          'missing value at ' .. missing.lnum .. ':' .. missing.col .. '-' .. missing.end_col)
    check(missing.severity == vim.diagnostic.severity.WARN, 'the missing value is no warning')
    check(missing.message == "'segnale' takes 11 values; its 11th (tempo) is read from 'segnale' on line 25, "
                             .. 'so what follows is read out of step', 'message: ' .. missing.message)
    local related = missing.user_data.lsp.relatedInformation or {}
    check(#related == 1 and related[1].location.range.start.line == 24
          and related[1].message == 'the 11th value is read here', 'related: ' .. vim.inspect(related))
  end

  local params = { textDocument = vim.lsp.util.make_text_document_params(buf) }
  local function hover(line, character)
    local answers = vim.lsp.buf_request_sync(buf, 'textDocument/hover',
      { textDocument = params.textDocument, position = { line = line, character = character } }, 10000)
    local result = answers and answers[client_id] and answers[client_id].result
    return result and result.contents.value or ''
  end
  local keyword = hover(21, 3)
  check(keyword:find('**segnale**: a signal', 1, true) == 1, 'hover on a keyword: ' .. keyword)
  local position = hover(21, 13)
  check(position:find('read as 1400; lands in cell 29 (1400 m, as `dump` shows its objects); after the build it '
                      .. 'holds: signal (line 22)', 1, true) ~= nil, 'hover on a position: ' .. position)

  -- The names of the values and the kinds of the fields, asked as any client
  -- asks (Neovim shows inlay hints from 0.10 and semantic tokens from 0.9).
  local range = { start = { line = 21, character = 0 }, ['end'] = { line = 22, character = 0 } }
  local answers = vim.lsp.buf_request_sync(buf, 'textDocument/inlayHint',
    { textDocument = params.textDocument, range = range }, 10000)
  local hints = answers and answers[client_id] and answers[client_id].result or {}
  local labels = {}
  for _, h in ipairs(hints) do table.insert(labels, h.label) end
  check(table.concat(labels, ' ') == 'posizione: sx: s1: s2: s3: rapp: dx: d1: d2: d3: tempo:',
        'inlay hints: ' .. table.concat(labels, ' '))
  answers = vim.lsp.buf_request_sync(buf, 'textDocument/semanticTokens/full', params, 10000)
  local data = answers and answers[client_id] and answers[client_id].result and answers[client_id].result.data or {}
  check(#data > 0 and #data % 5 == 0 and data[1] == 0 and data[2] == 0 and data[3] == 10,
        'semantic tokens: ' .. vim.inspect({ unpack(data, 1, 10) }))
  local symbols = vim.lsp.buf_request_sync(buf, 'textDocument/documentSymbol', params, 10000)
  local outline = symbols and symbols[client_id] and symbols[client_id].result or {}
  local names = {}
  for _, s in ipairs(outline) do
    table.insert(names, s.name)
    for _, c in ipairs(s.children or {}) do table.insert(names, c.name) end
  end
  local listed = table.concat(names, '|')
  check(listed:find('[stazioni]|INIZIO|Milano - P.ta venezia', 1, true) ~= nil, 'outline: ' .. listed)
  check(listed:find('[segnali]|signal at 1400 m|signal at 3400 m', 1, true) ~= nil, 'outline: ' .. listed)

  if typo then
    local range = { start = { line = 22, character = 2 }, ['end'] = { line = 22, character = 2 } }
    local answers = vim.lsp.buf_request_sync(buf, 'textDocument/codeAction',
      { textDocument = params.textDocument, range = range, context = { diagnostics = {} } }, 10000)
    local actions = answers and answers[client_id] and answers[client_id].result or {}
    check(#actions == 1 and actions[1].title == "Replace with 'segnale'", 'code actions: ' .. vim.inspect(actions))
    if #actions == 1 then
      vim.lsp.util.apply_workspace_edit(actions[1].edit, 'utf-16')
      check(vim.api.nvim_buf_get_lines(buf, 22, 23, false)[1]:sub(1, 8) == 'segnale,', 'the fix was not applied')
      local gone = vim.wait(20000, function() return by_code(buf, 'near-keyword') == nil end, 20)
      check(gone, 'the mistyped keyword stays after its fix')
      check(by_code(buf, 'too-few-values') ~= nil, 'the missing value went with the fix')
    end
  end

  vim.lsp.stop_client(client_id)
  vim.wait(5000, function() return vim.lsp.get_client_by_id(client_id) == nil end, 20)
end

local ok, err = pcall(run)
check(ok, 'error: ' .. tostring(err))
finish()
