-- The edge details of an upstand are the order save's own: it writes them
-- from the upstand's polished edges and sizes. Those of any other part are
-- the nesting save's, and an order save that passes empty texts for them
-- leaves them as they are. A part stored as an upstand and saved as another
-- type kept the upstand's texts all the same, and its saw labels printed
-- them. An empty detail now leaves the stored one only where the stored part
-- is not an upstand; the details of a former upstand are the ones given.

DELIMITER //

CREATE OR REPLACE PROCEDURE proc_Order_AddPart(IN p_date DATE, IN p_order VARCHAR(64), IN p_part VARCHAR(64),
                                               IN p_type VARCHAR(32), IN p_slab VARCHAR(32),
                                               IN p_lenght DOUBLE, IN p_width DOUBLE, IN p_thick DOUBLE,
                                               IN p_ab_polished BOOLEAN, IN p_bc_polished BOOLEAN,
                                               IN p_cd_polished BOOLEAN, IN p_ad_polished BOOLEAN,
                                               IN p_ab_details VARCHAR(255), IN p_bc_details VARCHAR(255),
                                               IN p_cd_details VARCHAR(255), IN p_ad_details VARCHAR(255),
                                               IN p_objects TEXT, IN p_zpl_objects TEXT, IN p_ifs VARCHAR(64),
                                               IN p_def_path VARCHAR(32), IN p_fixed_by_us TEXT, IN p_sent_to_fix TEXT)
    MODIFIES SQL DATA
BEGIN
    DECLARE v_order VARCHAR(64) DEFAULT TRIM(p_order);
    DECLARE v_part VARCHAR(64) DEFAULT UPPER(TRIM(p_part));
    DECLARE v_order_id INT UNSIGNED;
    DECLARE v_part_id INT UNSIGNED;
    DECLARE v_stored_upstand BOOLEAN DEFAULT FALSE;
    IF v_order IS NULL OR v_order = '' OR v_part IS NULL OR v_part = '' THEN
        SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'MyError_1';
    END IF;
    IF p_date IS NOT NULL THEN
        INSERT IGNORE INTO manifests (manifest) VALUES (p_date);
    END IF;
    INSERT IGNORE INTO orders (manifest, `order`) VALUES (p_date, v_order);
    SET v_order_id = func_OrderId(p_date, v_order);
    -- Read before the row takes its new type.
    SET v_stored_upstand = EXISTS (SELECT 1 FROM order_parts p JOIN part_types t ON t.name = p.type
                                    WHERE p.order_id = v_order_id AND p.part = v_part AND t.is_upstand = 1);
    INSERT INTO order_parts (order_id, part, type, sku, lenght, width, thick,
                             ab_polished, bc_polished, cd_polished, ad_polished,
                             ab_details, bc_details, cd_details, ad_details,
                             objects, zpl_objects, ifs, default_path, removed)
        VALUES (v_order_id, v_part, TRIM(COALESCE(p_type, '')), TRIM(COALESCE(p_slab, '')),
                COALESCE(p_lenght, 0), COALESCE(p_width, 0), COALESCE(p_thick, 0),
                COALESCE(p_ab_polished, 0), COALESCE(p_bc_polished, 0), COALESCE(p_cd_polished, 0),
                COALESCE(p_ad_polished, 0),
                p_ab_details, p_bc_details, p_cd_details, p_ad_details,
                p_objects, p_zpl_objects, TRIM(COALESCE(p_ifs, '')), TRIM(COALESCE(p_def_path, '')), 0)
        ON DUPLICATE KEY UPDATE
            type = VALUES(type), sku = VALUES(sku), lenght = VALUES(lenght), width = VALUES(width),
            thick = VALUES(thick), ab_polished = VALUES(ab_polished), bc_polished = VALUES(bc_polished),
            cd_polished = VALUES(cd_polished), ad_polished = VALUES(ad_polished),
            ab_details = IF(v_stored_upstand, VALUES(ab_details), COALESCE(NULLIF(VALUES(ab_details), ''), ab_details)),
            bc_details = IF(v_stored_upstand, VALUES(bc_details), COALESCE(NULLIF(VALUES(bc_details), ''), bc_details)),
            cd_details = IF(v_stored_upstand, VALUES(cd_details), COALESCE(NULLIF(VALUES(cd_details), ''), cd_details)),
            ad_details = IF(v_stored_upstand, VALUES(ad_details), COALESCE(NULLIF(VALUES(ad_details), ''), ad_details)),
            objects = VALUES(objects), zpl_objects = VALUES(zpl_objects), ifs = VALUES(ifs),
            default_path = VALUES(default_path), removed = 0, updated_at = UTC_TIMESTAMP();
    SET v_part_id = func_PartId(v_order_id, v_part);

    DELETE FROM part_errors WHERE part_id = v_part_id;
    CALL proc_ParseIds(p_fixed_by_us, '2');
    INSERT INTO part_errors (part_id, kind, error_id) SELECT v_part_id, 'FIXED_BY_US', id FROM tmp_Ids;
    CALL proc_ParseIds(p_sent_to_fix, '2');
    INSERT INTO part_errors (part_id, kind, error_id) SELECT v_part_id, 'SENT_TO_FIX', id FROM tmp_Ids;
    DROP TEMPORARY TABLE IF EXISTS tmp_Ids;
END //

DELIMITER ;
